#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "main_window_fixture.h"
#include "modal_answerer.h"
#include "models/module/undo_module_service.h"
#include "view/actions/editor_action.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/undo/command/piano_cell_command.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

constexpr int kRollWaitMs = 10000;

// The editor window as a user meets it, with every dock and a rap singer, so that the whole
// table has something bound.
class EditorActionsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    WithChatterAndRapSinger();
    MakeWindow();
  }

  // Every object of the window bound to |action|: its menu item or its shortcut.
  QList<QObject*> Bound(const EditorAction& action) const {
    QList<QObject*> bound;
    for (QAction* item : window_->findChildren<QAction*>(action.Name())) bound.append(item);
    for (QShortcut* key : window_->findChildren<QShortcut*>(action.Name())) bound.append(key);
    return bound;
  }

  PianoWidget* Roll() const { return window_->piano_dock()->findChild<PianoWidget*>(); }

  // A note in the roll's open pattern, selected, with the roll holding the focus.
  std::shared_ptr<Note> SelectANoteInTheRoll() {
    PianoWidget* roll = Roll();
    EXPECT_TRUE(QTest::qWaitFor([roll] { return roll->state()->HasPattern(); }, kRollWaitMs));
    auto note = std::make_shared<Note>(0, 480, 60);
    std::static_pointer_cast<SingPattern>(
        CurrentWork()->GetPattern(roll->state()->pattern()->pattern_id()))
        ->AddNote(note);
    roll->state()->AddNoteItem(note, true);
    FocusTheRoll();
    return note;
  }

  void FocusTheRoll() {
    Roll()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Roll()->hasFocus(); }));
  }

  // Puts the editor where |id|'s keys are enabled and returns the widget that has the
  // keyboard focus for them.
  QWidget* PrepareFor(ActionId id) {
    CvClipBoard::instance()->set_clip_type(CvClipBoard::kClipPatterns);
    SelectInTheTrackView();
    const int cells = CurrentWork()->piano_cells();
    switch (id) {
      case ActionId::kUndo:
        Push(new PianoCellCommand(cells, cells * 2));
        break;
      case ActionId::kRedo:
        Push(new PianoCellCommand(cells, cells * 2));
        Undo();
        break;
      case ActionId::kQuit:
        // Unsaved, so that leaving asks first, and the test stays in the window.
        Push(new PianoCellCommand(cells, cells * 2));
        break;
      default:
        break;
    }
    if (Action(id).context != ActionContext::kRollView) return window_.get();
    SelectANoteInTheRoll();
    return Roll();
  }

  // The track view holds the focus with a selection in every area.
  void SelectInTheTrackView() {
    const auto selected = [] { return true; };
    clipboard_.RegisterTrackFunc(selected);
    clipboard_.RegisterPatternFunc(selected);
    clipboard_.RegisterTNoteFunc(selected);
    clipboard_.set_focus_type(CvClipBoard::kFocusTrackView);
  }
};

TEST_F(EditorActionsTest, EveryKeyOfTheTableIsBoundOnceInItsContext) {
  for (const EditorAction& action : EditorActions()) {
    SCOPED_TRACE(action.name);
    const QList<QObject*> bound = Bound(action);
    if (action.Keys().isEmpty() && action.menu_text == nullptr) {
      EXPECT_TRUE(bound.isEmpty());
      continue;
    }
    ASSERT_EQ(bound.size(), 1);
    if (auto* item = qobject_cast<QAction*>(bound.front())) {
      EXPECT_NE(action.menu_text, nullptr);
      EXPECT_EQ(item->text(), action.MenuText());
      EXPECT_EQ(item->shortcuts(), action.Keys());
      EXPECT_EQ(item->shortcutContext(), action.ShortcutContext());
    } else {
      auto* key = qobject_cast<QShortcut*>(bound.front());
      EXPECT_EQ(action.menu_text, nullptr);
      EXPECT_EQ(key->keys(), action.Keys());
      EXPECT_EQ(key->context(), action.ShortcutContext());
      EXPECT_EQ(key->autoRepeat(), action.context != ActionContext::kApplication);
    }
  }
}

TEST_F(EditorActionsTest, TheShortcutListShowsOnlyKeysThatAreBound) {
  for (const ShortcutListRow& row : ShortcutListRows()) {
    const EditorAction& action = Action(row.id);
    SCOPED_TRACE(action.name);
    EXPECT_NE(action.list_text, nullptr);
    // A standard key with no binding on this platform shows as none.
    EXPECT_EQ(action.ListKeyText().isEmpty(), action.Keys().isEmpty());
    EXPECT_EQ(Bound(action).size(), 1);
  }
}

// One key of one action.
struct KeyCase {
  ActionId id;
  int key;
};

// Every key of every action that has keys on this platform.
std::vector<KeyCase> EveryKey() {
  std::vector<KeyCase> cases;
  for (const EditorAction& action : EditorActions()) {
    for (int key = 0; key < action.Keys().size(); ++key) cases.push_back({action.id, key});
  }
  return cases;
}

class EditorActionKeyTest : public EditorActionsTest,
                            public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditorActionKeyTest, TheKeyFiresTheAction) {
  const EditorAction& action = Action(GetParam().id);
  QWidget* target = PrepareFor(action.id);
  Activate();
  if (action.context == ActionContext::kRollView) FocusTheRoll();
  const QList<QObject*> bound = Bound(action);
  ASSERT_EQ(bound.size(), 1);
  auto* item = qobject_cast<QAction*>(bound.front());
  auto* key = qobject_cast<QShortcut*>(bound.front());
  const auto fired = item != nullptr ? std::make_unique<QSignalSpy>(item, &QAction::triggered)
                                     : std::make_unique<QSignalSpy>(key, &QShortcut::activated);
  EXPECT_TRUE(item != nullptr ? item->isEnabled() : key->isEnabled());
  // Leaving an unsaved work asks first; the test stays.
  const ModalAnswerer cancel({ModalAnswerer::Press(QStringLiteral("取消"))});
  QTest::keySequence(target, action.Keys().at(GetParam().key));
  EXPECT_EQ(fired->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorActionKeyTest, ::testing::ValuesIn(EveryKey()),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      QString name = Action(info.param.id).Name();
      name.replace(u'.', u'_');
      return QStringLiteral("%1_%2").arg(name).arg(info.param.key).toStdString();
    });

TEST_F(EditorActionsTest, KeysReachTheBehaviourOfTheirActions) {
  Activate();
  QTest::keyClick(window_.get(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(keyboard_->isVisible());
  QTest::keyClick(window_.get(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(keyboard_->isVisible());

  const struct {
    Qt::Key key;
    int cells;
  } digits[] = {{Qt::Key_1, 4}, {Qt::Key_6, 128}, {Qt::Key_3, 16}};
  for (const auto& digit : digits) {
    QTest::keyClick(window_.get(), digit.key);
    EXPECT_EQ(CurrentWork()->piano_cells(), digit.cells);
  }

  const std::shared_ptr<Note> note = SelectANoteInTheRoll();
  QTest::keyClick(Roll(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(note->pitch(), 72);
  QTest::keyClick(Roll(), Qt::Key_Down);
  EXPECT_EQ(note->pitch(), 71);
}

}  // namespace
}  // namespace cantiva::test
