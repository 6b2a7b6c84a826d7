/*
 * Tests the lyric editor from typed text to stored notes: cutting the text into tokens, giving
 * them to successive notes with their pronunciations, and committing the result as undo steps. A
 * single line edit serves the lyric and pronunciation items of all notes, and the editor must be
 * in edit mode before an item is set. Return, Tab on the last note, loss of focus and opening
 * another pattern each commit the text and close the editor. A small pinyin table replaces the
 * real one, so the expected readings are fixed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include "recording_paint_device.h"
#include "roll_edit_fixture.h"
#include "song_builder.h"
#include "util/pinyin/pinyin.h"
#include "view/common/theme/piano_theme.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/text_edit_item.h"

namespace cantiva::test {
namespace {

// Readings of a few characters; a phrase reads 行 as "hang" after 银.
class PhrasePinyin : public PinyinTables {
 public:
  // Gives one syllable per character and looks back one character for the phrase: 银行 reads "yin",
  // "hang", while 行 elsewhere reads "xing".
  QList<QByteArray> Translate(const QString& text) const override {
    QList<QByteArray> syllables;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const bool bank = text[i] == u'行' && i > 0 && text[i - 1] == u'银';
      syllables.append(bank ? QByteArray("hang") : ToPinyin(text.mid(i, 1)));
    }
    return syllables;
  }
  QByteArray ToPinyin(const QString& text) const override {
    static const QHash<QString, QByteArray> kReadings = {
        {"你", "ni"},  {"好", "hao"},  {"我", "wo"}, {"们", "men"},
        {"银", "yin"}, {"行", "xing"}, {"啦", "la"}};
    // A character outside the table gives an empty reading.
    return kReadings.value(text);
  }
};

TEST(LyricTokensTest, TypedTextIsCutIntoOneTokenPerNote) {
  const struct {
    const char* text;
    QStringList tokens;
  } cases[] = {
      {"你好 ab-1", {"你", "好", "ab", "-", "1"}},
      {"Hello World", {"hello", "world"}},
      {"hel\nlo", {"hello"}},
      {"a,b", {"a", "b"}},
      {"12", {"1", "2"}},
      {"ab，。！cd", {"ab", "cd"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditWordManager::HandleRawText(QString::fromUtf8(c.text)), c.tokens) << c.text;
  }
}

class LyricEditorTest : public RollEditTest {
 protected:
  QStringList Lyrics() const {
    QStringList lyrics;
    for (const auto& note : open_->notes()) lyrics.append(note->lyric());
    return lyrics;
  }
  QStringList Pronunciations() const {
    QStringList texts;
    for (const auto& note : open_->notes()) texts.append(note->pronouncing());
    return texts;
  }
  // Double-clicks the note and types the text into its lyric box.
  void TypeLyric(int note_tick, int pitch, const QString& text) {
    // The tick should fall inside the note, as the double click has to hit its item to open the
    // box.
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, At(note_tick, pitch));
    ASSERT_TRUE(editor_.isEditMode());
    ASSERT_NE(editor_.current_item(), nullptr);
    editor_.line_edit()->setText(text);
  }
  void Press(int key) { QTest::keyClick(editor_.line_edit(), static_cast<Qt::Key>(key)); }

  PhrasePinyin pinyin_;
  // Declared after the table it points to, so it is destroyed first and the override never
  // outlives the table.
  ScopedInstanceOverride<PinyinTables> scoped_pinyin_{&pinyin_};
};

TEST_F(LyricEditorTest, FourCharactersTypedOnOneNoteSetItAndTheNextThreeInOneStep) {
  OpenWith({{0, 240, 60}, {240, 240, 60}, {480, 240, 60}, {720, 240, 60}, {960, 240, 60}});
  TypeLyric(120, 60, QStringLiteral("你好我们"));
  Press(Qt::Key_Return);
  EXPECT_FALSE(editor_.isEditMode());
  EXPECT_EQ(HistoryTexts(), QStringList{"音符歌词修改"});
  // The fifth note is beyond the four characters and keeps its default lyric 啦.
  EXPECT_EQ(Lyrics(), (QStringList{"你", "好", "我", "们", "啦"}));
  EXPECT_EQ(Pronunciations().mid(0, 4), (QStringList{"ni", "hao", "wo", "men"}));
}

TEST_F(LyricEditorTest, ARunOfCharactersIsReadAsAPhrase) {
  OpenWith({{0, 240, 60}, {240, 240, 60}});
  // The two characters arrive as separate tokens, so "hang" shows that neighbouring tokens are
  // read together and not one by one.
  EditWordManager::RefreshAllLyrics(state_, 0, {"银", "行"});
  EXPECT_EQ(Pronunciations(), (QStringList{"yin", "hang"}));
}

TEST_F(LyricEditorTest, DigitsAreReadInChineseAndLatinSyllablesAsTheyAre) {
  OpenWith({{0, 240, 60}, {240, 240, 60}, {480, 240, 60}});
  EditWordManager::RefreshAllLyrics(state_, 0, EditWordManager::HandleRawText("12la"));
  EXPECT_EQ(Lyrics(), (QStringList{"1", "2", "la"}));
  // The test's table has no entry for digits, so "yi" and "er" show that digits are read without
  // it.
  EXPECT_EQ(Pronunciations(), (QStringList{"yi", "er", "la"}));
}

TEST_F(LyricEditorTest, AHeldNoteStretchesTheNoteBeforeItExceptInARapPattern) {
  OpenWith({{0, 240, 60}, {480, 240, 60}, {960, 240, 60}});
  EditWordManager::RefreshAllLyrics(state_, 0, EditWordManager::HandleRawText("ab-cd"));
  EXPECT_EQ(HistoryTexts().size(), 1);
  EXPECT_EQ(Lyrics(), (QStringList{"ab", "-", "cd"}));
  EXPECT_EQ(Pronunciations().at(1), "-");
  // The first note ended at 240 and the held note starts at 480, so the first is stretched to 480
  // and the gap closes.
  EXPECT_EQ(open_->notes().at(0)->dur(), 480);

  rap_pattern_->AddNote(MakeNote({0, 240, 60}));
  // Starts with the lyric "ab" so that the 啦 expected below can only come from the "-" being
  // replaced in a rap pattern.
  rap_pattern_->AddNote(MakeNote({480, 240, 60, "ab"}));
  OpenPattern(rap_track_, rap_pattern_);
  EditWordManager::RefreshAllLyrics(state_, 0, {"ab", "-"});
  EXPECT_EQ(Lyrics(), (QStringList{"ab", "啦"}));
  EXPECT_EQ(Pronunciations().at(1), "la");
  // No stretching in a rap pattern: the gap between 240 and 480 stays.
  EXPECT_EQ(open_->notes().at(0)->dur(), 240);
}

TEST_F(LyricEditorTest, ATokenEqualToTheLyricAndAHeldFirstNoteLeaveTheirNotesWhole) {
  OpenWith({{0, 240, 60, "ab"}, {240, 240, 60}});
  // A marker that a renewed reading of "ab" would overwrite, so it shows whether the note was left
  // alone.
  open_->notes().at(0)->set_pronouncing(QStringLiteral("keep"));
  EditWordManager::RefreshAllLyrics(state_, 0, {"ab"});
  // The first note has no note before it to stretch, so a leading "-" changes nothing.
  EditWordManager::RefreshAllLyrics(state_, 0, {"-"});
  EXPECT_TRUE(HistoryTexts().isEmpty());
  EXPECT_EQ(Pronunciations().at(0), "keep");
}

TEST_F(LyricEditorTest, PronunciationsTypedAcrossNotesWithTabBecomeOneStepAtClosing) {
  OpenWith({{0, 240, 60}, {240, 240, 60}, {480, 240, 60}});
  editor_.setIsEditMode(true);
  editor_.SetEditItem(Item(0)->edit_pronunciation());
  QTest::keyClicks(editor_.line_edit(), "NI");
  Press(Qt::Key_Tab);
  EXPECT_EQ(editor_.current_item(), Item(1)->edit_pronunciation());
  // Moving on with Tab records no step yet; the edits are gathered until the editor closes.
  EXPECT_TRUE(HistoryTexts().isEmpty());
  QTest::keyClicks(editor_.line_edit(), "hao");
  Press(Qt::Key_Tab);
  // The last note: Tab closes.
  QTest::keyClicks(editor_.line_edit(), "ma");
  Press(Qt::Key_Tab);
  EXPECT_FALSE(editor_.isEditMode());
  EXPECT_EQ(HistoryTexts(), QStringList{"音符歌词修改"});
  // The first note was typed as "NI" and is stored in lower case.
  EXPECT_EQ(Pronunciations(), (QStringList{"ni", "hao", "ma"}));
}

TEST_F(LyricEditorTest, APronunciationTakesAtMostSixLettersStoredInLowerCase) {
  OpenWith({{0, 240, 60}});
  editor_.setIsEditMode(true);
  editor_.SetEditItem(Item(0)->edit_pronunciation());
  QTest::keyClicks(editor_.line_edit(), "Zh1uangXYZ");
  // The digit is rejected without using up a place, and the letters after the sixth are refused.
  // The box keeps the capital; lower case is applied when the text is stored.
  EXPECT_EQ(editor_.line_edit()->text(), "Zhuang");
  Press(Qt::Key_Return);
  EXPECT_EQ(Pronunciations(), QStringList{"zhuang"});

  // An empty box changes nothing.
  editor_.setIsEditMode(true);
  editor_.SetEditItem(Item(0)->edit_pronunciation());
  editor_.line_edit()->clear();
  Press(Qt::Key_Return);
  // Still the one step from the first commit.
  EXPECT_EQ(HistoryTexts().size(), 1);
}

TEST_F(LyricEditorTest, LosingTheFocusCommitsAndCloses) {
  OpenWith({{0, 240, 60}, {240, 240, 60}});
  TypeLyric(120, 60, QStringLiteral("ab"));
  QLineEdit elsewhere(page_.get());
  elsewhere.show();
  elsewhere.setFocus();
  // The focus change may arrive only through the event loop, so the test waits for the editor to
  // close.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !editor_.isEditMode(); }));
  EXPECT_EQ(Lyrics().front(), "ab");

  // Takes the focus away from the other line edit before the editor is opened again.
  view_->setFocus();
  editor_.setIsEditMode(true);
  editor_.SetEditItem(Item(1)->edit_lyric());
  editor_.line_edit()->setText(QStringLiteral("cd"));
  editor_.ClearFocus();
  EXPECT_FALSE(editor_.isEditMode());
  EXPECT_EQ(Lyrics(), (QStringList{"ab", "cd"}));
  // The two commits are separate steps, one for each closing of the editor.
  EXPECT_EQ(HistoryTexts().size(), 2);
}

TEST_F(LyricEditorTest, OpeningAnotherPatternFirstCommitsIntoThePatternTheTextBelongsTo) {
  OpenWith({{0, 240, 60}, {240, 240, 60}});
  TypeLyric(120, 60, QStringLiteral("ab"));
  // Switches patterns while the box is still open with text that has not been committed.
  Open(track_, second_);
  EXPECT_FALSE(editor_.isEditMode());
  EXPECT_EQ(editor_.current_item(), nullptr);
  EXPECT_EQ(pattern_->notes().front()->lyric(), "ab");
  // The second pattern's first note must not receive the text, although it is the open pattern by
  // the time the switch is done.
  EXPECT_EQ(second_->notes().front()->lyric(), "啦");
  // Undoing acts on the pattern it was made in.
  Undo();
  EXPECT_EQ(pattern_->notes().front()->lyric(), "啦");
}

TEST_F(LyricEditorTest, ReturnOnTheRollOpensTheEditorOnTheFirstSelectedNote) {
  OpenWith({{0, 240, 60}, {240, 240, 60}, {480, 240, 60}});
  // Selected in reverse order, so the editor opening on note 1 shows that the notes' order
  // decides, not the order of selection.
  Select({2, 1});
  Key(Qt::Key_Return);
  ASSERT_TRUE(editor_.isEditMode());
  EXPECT_EQ(editor_.current_item(), Item(1)->edit_lyric());
  EXPECT_TRUE(Item(0)->edit_pronunciation()->isVisible());
  // While typing, the selection's keys leave the notes alone.
  Key(Qt::Key_Up);
  // The Up key would otherwise move the selected notes to another pitch.
  EXPECT_EQ(open_->notes().at(1)->pitch(), 60);
  EXPECT_TRUE(HistoryTexts().isEmpty());
}

TEST_F(LyricEditorTest, AfterReleaseTheEditorTakesNoItem) {
  OpenWith({{0, 240, 60}});
  // After this call edit mode can still be switched on, but there is no line edit and no item is
  // accepted.
  editor_.Release();
  editor_.setIsEditMode(true);
  editor_.SetEditItem(Item(0)->edit_lyric());
  EXPECT_EQ(editor_.line_edit(), nullptr);
  EXPECT_EQ(editor_.current_item(), nullptr);
  editor_.setIsEditMode(false);
}

TEST_F(LyricEditorTest, TheLyricBoxWidensWithItsTextUpToItsNoteOrItsLargestWidth) {
  const double cap = EditWordManager::kLineEditMaxWidth;
  // Each case gives the note's length, the text, whether all of it must fit, and the largest width
  // allowed.
  const struct {
    int dur;
    QString text;
    bool whole;
    double widest;
  } cases[] = {{480, QStringLiteral("你好世界"), true, cap},
               {120, QStringLiteral("你好世界，这是一句歌词"), true, cap},
               {120, QString(60, u'啊'), false, cap},
               {600, QString(60, u'啊'), false, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Each case starts from a fresh single note, so no width or text carries over.
    Reopen({{0, c.dur, 60}});
    TypeLyric(c.dur / 2, 60, QString());
    QLineEdit* box = editor_.line_edit();
    // Chinese comes from an input method, one committed character at a time.
    for (const QChar character : c.text) {
      QInputMethodEvent commit;
      commit.setCommitString(QString(character));
      QApplication::sendEvent(box, &commit);
    }
    ASSERT_EQ(box->text(), c.text);
    // The cursor's rectangle is in the box's own coordinates and moves with the scrolled text, so
    // it shows which part of the text is visible.
    const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (c.whole) {
      // The first character starts inside the box, and the cursor after the last one is
      // inside it too.
      EXPECT_GE(cursor.center().x() - box->fontMetrics().horizontalAdvance(c.text), 0);
      EXPECT_LT(cursor.center().x(), box->width());
      EXPECT_LE(box->width(), c.widest);
    } else {
      // Text that cannot fit must take the box to exactly its limit.
      EXPECT_EQ(box->width(), c.widest);
    }
    box->clear();
    // The box shrinks again: without text it returns to its normal width.
    EXPECT_EQ(box->width(), EditWordManager::kLineEditSize.width());
    editor_.setIsEditMode(false);
  }
}

TEST_F(LyricEditorTest, AnInvalidNotesHintLiesInsideItsBoundsAndClearOfItsPronunciation) {
  // The notes cover 0 to 480 and 240 to 720, so they overlap between 240 and 480.
  OpenWith({{0, 480, 60}, {240, 480, 60}});
  // Edit mode makes the pronunciation visible, so the hint has something to stay clear of.
  editor_.setIsEditMode(true);
  SingNoteItem* item = Item(1);
  item->note()->set_invalid_type(Note::kOverlap);
  QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
  // The hint appears on hover, so an enter event is sent straight to the item.
  item->scene()->sendEvent(item, &enter);
  ASSERT_EQ(item->invalid_hint(), QStringLiteral("存在交叠"));

  // The item painted with its origin at (kOrigin, kOrigin); the hint's box from its baseline.
  constexpr double kOrigin = 100;
  // Records the drawn text and its position instead of pixels, so the hint can be measured without
  // reading an image.
  RecordingPaintDevice device(QSize(800, 300));
  QPainter painter(&device);
  painter.translate(kOrigin, kOrigin);
  item->paint(&painter, nullptr, nullptr);
  painter.end();
  ASSERT_EQ(device.texts().size(), 1);
  // The hint's line as it is laid out, with the fallback font its Chinese takes.
  QFont font;
  // The font size has to be the one the hint is painted with, or the measured box would not match.
  font.setPixelSize(theme::piano::kHintFontPixels);
  QTextLayout layout(device.texts().first().text, font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const QPointF baseline = device.texts().first().origin - QPointF(kOrigin, kOrigin);
  // Text is drawn from its baseline, so the top of the box lies one ascent above the recorded
  // position.
  const QRectF hint(baseline.x(), baseline.y() - line.ascent(), line.naturalTextWidth(),
                    line.height());
  // What the item paints is what the view repaints when it moves or changes: nothing of the
  // hint is left behind once the overlap is gone.
  EXPECT_TRUE(item->boundingRect().adjusted(-1, -1, 1, 1).contains(hint))
      << "hint " << hint.top() << " .. " << hint.bottom() << " in " << item->boundingRect().top()
      << " .. " << item->boundingRect().bottom();
  const TextEditItem* pronunciation = item->edit_pronunciation();
  ASSERT_TRUE(pronunciation->isVisible());
  // The pronunciation's rectangle is mapped into its parent's coordinates, the ones in which the
  // hint was measured.
  EXPECT_FALSE(hint.intersects(pronunciation->mapRectToParent(pronunciation->boundingRect())));
}

}  // namespace
}  // namespace cantiva::test
