#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <span>

namespace cantiva {

// Every action of the editor that a menu item or a key reaches. The menus, the panels' key
// bindings and the shortcut list all take their texts and keys from one table, so that a key
// the list shows is a key something binds.
enum class ActionId {
  kAbout,
  kPreferences,
  kHomePage,
  kNewWork,
  kOpenWork,
  kSave,
  kSaveAs,
  kImportAudio,
  kImportMidi,
  kExportAudio,
  kExportMidi,
  kQuit,
  kSelectAll,
  kDeselect,
  kUndo,
  kRedo,
  kCut,
  kCopy,
  kPaste,
  kClone,
  kDelete,
  kSplit,
  kNewSingerTrack,
  kNewAudioTrack,
  kNewRapTrack,
  kSingerDock,
  kHistoryDock,
  kMaterialDock,
  kChatDock,
  kKeyboard,
  kControlLanes,
  kSeparateVocals,
  kManualTempo,
  kVocalToMidi,
  kVocalToMidiAddress,
  kLicenceDocument,
  kFeedback,
  kShortcutList,
  kBeginnerGuide,
  kTutorial,
  kFaq,
  kNetworkDiagnosis,
  kPlayPause,
  kRecordMidi,
  kToolSelect,
  kToolPen,
  kToolEraser,
  kToolCut,
  kToolAnchor,
  kToolVibrato,
  kToolBrush,
  kGridQuarter,
  kGridEighth,
  kGridSixteenth,
  kGridThirtySecond,
  kGridSixtyFourth,
  kGridHundredTwentyEighth,
  kPitchMode,
  kSnap,
  kPhoneMode,
  kParamsMode,
  kTriplets,
  kEditLyric,
  kQuantize,
  kBreath,
  kPitchUp,
  kOctaveUp,
  kPitchDown,
  kOctaveDown,
  kStepLeft,
  kStepRight,
};

// Where an action's keys are live.
enum class ActionContext {
  // While the editor window is the active window: its menu items and the window shortcuts of
  // its panels.
  kEditorWindow,
  // In every window of the application, without auto-repeat (the transport's keys).
  kApplication,
  // Only while the roll's view has the keyboard focus.
  kRollView,
};

// One key of an action: a standard key (its platform's first binding), a fixed combination,
// or a portable text that a translation may move to another key.
struct ActionKey {
  enum class Kind { kNone, kStandard, kCombination, kPortable };

  Kind kind = Kind::kNone;
  QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
  QKeyCombination combination;
  const char* translation_context = nullptr;
  const char* text = nullptr;
  const char* disambiguation = nullptr;

  QKeySequence Sequence() const;

  static constexpr ActionKey Standard(QKeySequence::StandardKey key) {
    return {Kind::kStandard, key, {}, nullptr, nullptr, nullptr};
  }
  static constexpr ActionKey Combination(QKeyCombination combination) {
    return {Kind::kCombination, QKeySequence::UnknownKey, combination, nullptr, nullptr, nullptr};
  }
  static constexpr ActionKey Portable(const char* context, const char* text,
                                      const char* disambiguation) {
    return {Kind::kPortable, QKeySequence::UnknownKey, {}, context, text, disambiguation};
  }
};

struct EditorAction {
  static constexpr int kMaxKeys = 3;

  ActionId id;
  // Stable across versions: the object name of whatever binds the action.
  const char* name;
  // The menu item's text, in the editor window's translation context; null for an action no
  // menu shows.
  const char* menu_text;
  // The action's name in the shortcut list; null for an action the list leaves out.
  const char* list_text;
  // A resource path; null for none.
  const char* icon;
  ActionContext context;
  ActionKey keys[kMaxKeys];
  // Shown in the list instead of the first key's native text.
  const char* list_key_text = nullptr;

  // The keys bound on this platform, in the table's order.
  QList<QKeySequence> Keys() const;
  QString MenuText() const;
  QString ListText() const;
  // What the shortcut list shows as the key: the override, or the first bound key's native
  // text (empty when none is bound here).
  QString ListKeyText() const;
  QString Name() const { return QString::fromLatin1(name); }
  Qt::ShortcutContext ShortcutContext() const;
};

// The whole table, in the order of the menus, then the panels' keys.
std::span<const EditorAction> EditorActions();
const EditorAction& Action(ActionId id);

// The shortcut list's rows, top to bottom; a separator follows each row that ends a group.
struct ShortcutListRow {
  ActionId id;
  bool ends_group;
};
std::span<const ShortcutListRow> ShortcutListRows();

}  // namespace cantiva
