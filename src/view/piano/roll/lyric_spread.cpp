/*
 * Sets new lyrics and pronunciations as previews on the note items in time order, then commits
 * them together. Each token is first read by itself; after the loop, the Chinese characters
 * gathered on the way are read again as one phrase, whose syllables replace the single readings.
 * The phrase reading therefore has to follow the loop and precede the commit.
 */
#include "view/piano/roll/lyric_spread.h"

#include <QDebug>
#include <utility>

#include "util/pinyin/pinyin.h"
#include "view/common/log/shell_log.h"
#include "view/piano/roll/lyric_tokens.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_units.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva {

namespace {

// What a held note sings in a rap pattern.
constexpr char16_t kRapHeldSyllable[] = u"啦";

QString PronunciationOf(const QString& token) {
  const QString digit = DigitReading(token);
  if (!digit.isEmpty()) return digit;
  // Where the lookup gives nothing, the token itself serves as the pronunciation.
  const QString pinyin = QString::fromUtf8(Pinyin::ToPinyin(token));
  return pinyin.isEmpty() ? token : pinyin;
}

// Gives a run of Chinese characters the readings of the phrase as a whole, so that a
// character's reading may follow its neighbours.
void ReadAsPhrase(const QList<std::pair<SingNoteItem*, QString>>& characters) {
  if (characters.size() < 2) return;
  QString phrase;
  for (const auto& [item, character] : characters) phrase += character;
  const QList<QByteArray> syllables = Pinyin::Translate(phrase);
  // Syllables go to characters by index, so with a differing count they would land on the wrong
  // notes; the single readings then stay.
  if (syllables.size() != characters.size()) return;
  QStringList applied;
  for (qsizetype k = 0; k < syllables.size(); ++k) {
    if (syllables[k].isEmpty()) continue;
    const QString syllable = QString::fromUtf8(syllables[k]);
    characters[k].first->set_preview_pronunciation(syllable);
    applied.append(syllable);
  }
  qDebug().noquote().nospace() << CV_LOG_PREFIX("LOG_CAT_CREATE")
                               << "edit word manager handle py: " << applied.join(u',');
}

}  // namespace

void SpreadLyrics(PianoState& state, int first, const QList<QString>& tokens) {
  if (first < 0 || !state.HasPattern()) return;
  const QList<SingNoteItem*> items = state.OrderNoteItems();
  const bool rap = state.pattern()->rap_type() != roll::kRapTypeNone;
  const QString held = QString::fromUtf16(kHeldNote);
  QList<std::pair<SingNoteItem*, QString>> characters;
  for (qsizetype i = first; i < items.size() && i - first < tokens.size(); ++i) {
    QString token = tokens[i - first];
    if (rap && token == held) token = QString::fromUtf16(kRapHeldSyllable);
    SingNoteItem* item = items[i];
    // An unchanged note gets no preview and also stays out of the phrase, so the changed
    // characters on either side of it are read as neighbours.
    if (token == item->note()->lyric()) continue;
    item->BeginPreview();
    if (token != held) {
      item->set_preview_lyric(token);
      item->set_preview_pronunciation(PronunciationOf(token));
      if (IsChineseCharacter(token)) characters.append({item, token});
      continue;
    }
    // A held first note has nothing to hold.
    if (i == 0) continue;
    item->set_preview_lyric(held);
    item->set_preview_pronunciation(held);
    // For the first token this is a note before the spread range. With the notes shown at 480 and
    // 960, the earlier one gets a length of 480, whatever gap or overlap there was.
    SingNoteItem* previous = items[i - 1];
    previous->BeginPreview();
    previous->set_preview_dur(item->preview_pos() - previous->preview_pos());
  }
  ReadAsPhrase(characters);
  state.CommitNotePreviews(false, true, nullptr, true);
}

}  // namespace cantiva
