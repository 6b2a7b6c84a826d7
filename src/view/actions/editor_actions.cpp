/*
 * Keeps the constant table of editor actions and the shortcut list's rows, and turns their entries
 * into texts and key sequences. Action() uses an id's value as the row index, so table and enum
 * must keep the same order, which two compile-time checks enforce. DescribeItem() and
 * BindShortcut() fetch a row through Action() and call Keys() and ShortcutContext() on it; each
 * key slot is resolved by ActionKey::Sequence(). Texts and portable keys are translated at each
 * call, so the results depend on the translator installed at that moment. The data is read-only
 * and needs no setup at run time.
 */
#include <QCoreApplication>
#include <iterator>

#include "view/actions/editor_action.h"

namespace cantiva {

namespace {

// The translation contexts of the texts where they were first written: the editor window's
// menus and the shortcut list.
constexpr char kMenuContext[] = "cantiva::CreateMainWindow";
constexpr char kListContext[] = "cantiva::ShortcutKeyShowDialog";
// The snap switch's keys besides the tilde the shortcut list shows: the back quote on the same
// key and the middle dot that some layouts give there.
constexpr int kMiddleDotKey = 0xB7;
// Both codes go through QKeyCombination::fromCombined(), which takes modifiers from the high bits;
// 0x60 and 0xB7 set none, so each stands for a bare key.
constexpr int kBackQuoteKey = 0x60;

using enum ActionId;
constexpr ActionContext kWindow = ActionContext::kEditorWindow;
constexpr ActionContext kApp = ActionContext::kApplication;
constexpr ActionContext kRoll = ActionContext::kRollView;

// Sequence() resolves the standard key at run time, so a row built with this may end up with no
// key on some platforms.
constexpr ActionKey StandardKey(QKeySequence::StandardKey key) { return ActionKey::Standard(key); }
constexpr ActionKey Key(QKeyCombination combination) { return ActionKey::Combination(combination); }
// Without modifiers the key fires when pressed alone, so a row's context decides where it competes
// with ordinary typing.
constexpr ActionKey Plain(Qt::Key key) { return Key(QKeyCombination(key)); }
// Context, text and disambiguation together identify the translation; if one of them differs from
// the catalogue's entry, the key stays at the text given here.
constexpr ActionKey PortableKey(const char* context, const char* text, const char* disambiguation) {
  return ActionKey::Portable(context, text, disambiguation);
}

// Rows are filled by position: id, object name, menu text, list text, icon, context, keys, list
// key text. Both texts are nullable strings side by side, so swapping them still compiles but
// moves the text to the wrong place. Key slots left out become kNone and are skipped by Keys();
// kSnap fills all three, and a fourth key needs a larger kMaxKeys. A new action takes the same
// position here as in ActionId.
constexpr EditorAction kActions[] = {
    {kAbout, "app.about", "关于Tunevale · Cantiva", nullptr, nullptr, kWindow, {}},
    {kPreferences,
     "app.preferences",
     "偏好设置",
     nullptr,
     nullptr,
     kWindow,
     {StandardKey(QKeySequence::Preferences)}},
    {kHomePage, "app.home_page", "软件官网", nullptr, nullptr, kWindow, {}},
    {kNewWork, "file.new", "新建", "新建工程", nullptr, kWindow, {StandardKey(QKeySequence::New)}},
    {kOpenWork,
     "file.open",
     "打开工程",
     "打开工程",
     nullptr,
     kWindow,
     {StandardKey(QKeySequence::Open)}},
    {kSave, "file.save", "保存", "保存", nullptr, kWindow, {StandardKey(QKeySequence::Save)}},
    {kSaveAs,
     "file.save_as",
     "另存为",
     "另存为",
     nullptr,
     kWindow,
     {StandardKey(QKeySequence::SaveAs)}},
    {kImportAudio, "file.import_audio", "导入音频", nullptr, nullptr, kWindow, {}},
    {kImportMidi, "file.import_midi", "导入midi", nullptr, nullptr, kWindow, {}},
    {kExportAudio, "file.export_audio", "导出音频", nullptr, nullptr, kWindow, {}},
    {kExportMidi, "file.export_midi", "导出midi", nullptr, nullptr, kWindow, {}},
    {kQuit, "file.quit", "退出", "退出工程/软件", nullptr, kWindow, {Key(Qt::CTRL | Qt::Key_Q)}},
    {kSelectAll,
     "edit.select_all",
     "全选",
     "全选",
     nullptr,
     kWindow,
     {StandardKey(QKeySequence::SelectAll)}},
    {kDeselect,
     "edit.deselect",
     "取消选择",
     nullptr,
     nullptr,
     kWindow,
     {StandardKey(QKeySequence::Cancel)}},
    {kUndo, "edit.undo", "撤销", "撤销", nullptr, kWindow, {StandardKey(QKeySequence::Undo)}},
    {kRedo, "edit.redo", "恢复", "恢复", nullptr, kWindow, {StandardKey(QKeySequence::Redo)}},
    {kCut, "edit.cut", "剪切", "剪切", nullptr, kWindow, {StandardKey(QKeySequence::Cut)}},
    {kCopy, "edit.copy", "复制", "复制", nullptr, kWindow, {StandardKey(QKeySequence::Copy)}},
    {kPaste, "edit.paste", "粘贴", "粘贴", nullptr, kWindow, {StandardKey(QKeySequence::Paste)}},
    {kClone,
     "edit.clone",
     "克隆",
     "克隆",
     nullptr,
     kWindow,
     {PortableKey(kMenuContext, "Ctrl+D", "Clone")}},
    {kDelete,
     "edit.delete",
     "删除",
     "删除",
     nullptr,
     kWindow,
     {StandardKey(QKeySequence::Delete), Plain(Qt::Key_Backspace)},
     "back\r/\rdel"},
    {kSplit,
     "edit.split",
     "分割",
     nullptr,
     nullptr,
     kWindow,
     {PortableKey(kMenuContext, "Ctrl+E", "Split")}},
    {kNewSingerTrack, "track.new_singer", "新建演唱轨", nullptr, nullptr, kWindow, {}},
    {kNewAudioTrack, "track.new_audio", "新建音频轨", nullptr, nullptr, kWindow, {}},
    {kNewRapTrack, "track.new_rap", "新建说唱轨", nullptr, nullptr, kWindow, {}},
    {kSingerDock, "view.singers", "歌手列表", nullptr, nullptr, kWindow, {}},
    {kHistoryDock, "view.history", "历史记录", nullptr, nullptr, kWindow, {}},
    {kMaterialDock, "view.materials", "素材库", nullptr, nullptr, kWindow, {}},
    {kChatDock, "view.chat", "聊天", nullptr, nullptr, kWindow, {}},
    {kKeyboard,
     "view.keyboard",
     "虚拟键盘",
     "虚拟键盘",
     nullptr,
     kWindow,
     {Key(Qt::CTRL | Qt::Key_K)}},
    {kControlLanes, "view.control_lanes", "曲速、拍号、调号", nullptr, nullptr, kWindow, {}},
    {kSeparateVocals, "tools.separate_vocals", "人声伴奏分离", nullptr, nullptr, kWindow, {}},
    {kManualTempo, "tools.manual_tempo", "手动测速", nullptr, nullptr, kWindow, {}},
    {kVocalToMidi, "tools.vocal_to_midi", "人声转midi", nullptr, nullptr, kWindow, {}},
    {kVocalToMidiAddress,
     "tools.vocal_to_midi_address",
     "修改人声转换地址",
     nullptr,
     nullptr,
     kWindow,
     {}},
    {kLicenceDocument, "help.licence", "授权文档", nullptr, nullptr, kWindow, {}},
    {kFeedback, "help.feedback", "用户反馈", nullptr, nullptr, kWindow, {}},
    {kShortcutList, "help.shortcuts", "快捷键", nullptr, nullptr, kWindow, {}},
    {kBeginnerGuide, "help.beginner_guide", "功能介绍", nullptr, nullptr, kWindow, {}},
    {kTutorial, "help.tutorial", "使用教程", nullptr, nullptr, kWindow, {}},
    {kFaq, "help.faq", "常见问题", nullptr, nullptr, kWindow, {}},
    {kNetworkDiagnosis, "help.network_diagnosis", "网络诊断", nullptr, nullptr, kWindow, {}},

    {kPlayPause, "transport.play_pause", nullptr, nullptr, nullptr, kApp, {Plain(Qt::Key_Space)}},
    {kRecordMidi, "transport.record_midi", nullptr, "MIDI录制", nullptr, kApp, {Plain(Qt::Key_0)}},

    {kToolSelect, "tool.select", nullptr, "选中", nullptr, kWindow, {Plain(Qt::Key_F1)}},
    {kToolPen, "tool.pen", nullptr, "画笔", nullptr, kWindow, {Plain(Qt::Key_F2)}},
    {kToolEraser, "tool.eraser", nullptr, "橡皮", nullptr, kWindow, {Plain(Qt::Key_F3)}},
    {kToolCut, "tool.cut", nullptr, "分割", nullptr, kWindow, {Plain(Qt::Key_F4)}},
    {kToolAnchor, "tool.anchor", nullptr, nullptr, nullptr, kWindow, {Plain(Qt::Key_F5)}},
    {kToolVibrato, "tool.vibrato", nullptr, nullptr, nullptr, kWindow, {Plain(Qt::Key_F6)}},
    {kToolBrush, "tool.brush", nullptr, nullptr, nullptr, kWindow, {Plain(Qt::Key_F7)}},
    {kGridQuarter, "grid.quarter", nullptr, "1/4 音符", nullptr, kWindow, {Plain(Qt::Key_1)}},
    {kGridEighth, "grid.eighth", nullptr, "1/8 音符", nullptr, kWindow, {Plain(Qt::Key_2)}},
    {kGridSixteenth, "grid.sixteenth", nullptr, "1/16 音符", nullptr, kWindow, {Plain(Qt::Key_3)}},
    {kGridThirtySecond,
     "grid.thirty_second",
     nullptr,
     "1/32 音符",
     nullptr,
     kWindow,
     {Plain(Qt::Key_4)}},
    {kGridSixtyFourth,
     "grid.sixty_fourth",
     nullptr,
     "1/64 音符",
     nullptr,
     kWindow,
     {Plain(Qt::Key_5)}},
    {kGridHundredTwentyEighth,
     "grid.hundred_twenty_eighth",
     nullptr,
     "1/128 音符",
     nullptr,
     kWindow,
     {Plain(Qt::Key_6)}},
    {kPitchMode, "mode.pitch", nullptr, "音高调节", nullptr, kWindow, {Plain(Qt::Key_Q)}},
    {kSnap,
     "mode.snap",
     nullptr,
     "吸附",
     nullptr,
     kWindow,
     {Plain(Qt::Key_AsciiTilde), Key(QKeyCombination::fromCombined(kBackQuoteKey)),
      Key(QKeyCombination::fromCombined(kMiddleDotKey))}},
    {kPhoneMode, "mode.phone", nullptr, "音素调节", nullptr, kWindow, {Plain(Qt::Key_W)}},
    {kParamsMode, "mode.params", nullptr, "参数调节", nullptr, kWindow, {Plain(Qt::Key_E)}},
    {kTriplets, "mode.triplets", nullptr, nullptr, nullptr, kWindow, {Plain(Qt::Key_T)}},

    {kEditLyric,
     "roll.edit_lyric",
     nullptr,
     nullptr,
     nullptr,
     kRoll,
     {Plain(Qt::Key_Return), Plain(Qt::Key_Enter)}},
    {kQuantize, "roll.quantize", nullptr, nullptr, nullptr, kRoll, {Plain(Qt::Key_K)}},
    {kBreath, "roll.breath", nullptr, "添加换气", nullptr, kRoll, {Plain(Qt::Key_V)}},
    {kPitchUp, "roll.pitch_up", nullptr, nullptr, nullptr, kRoll, {Plain(Qt::Key_Up)}},
    {kOctaveUp,
     "roll.octave_up",
     nullptr,
     "升八度",
     nullptr,
     kRoll,
     {PortableKey("PianoState", "Shift+Up", "Note Move Up")}},
    {kPitchDown, "roll.pitch_down", nullptr, nullptr, nullptr, kRoll, {Plain(Qt::Key_Down)}},
    {kOctaveDown,
     "roll.octave_down",
     nullptr,
     "降八度",
     nullptr,
     kRoll,
     {PortableKey("PianoState", "Shift+Down", "Note Move Down")}},
    {kStepLeft, "roll.step_left", nullptr, nullptr, nullptr, kRoll, {Plain(Qt::Key_Left)}},
    {kStepRight, "roll.step_right", nullptr, nullptr, nullptr, kRoll, {Plain(Qt::Key_Right)}},
};

// Action() looks an entry up by its id's value.
constexpr bool InIdOrder() {
  for (size_t i = 0; i < std::size(kActions); ++i) {
    // With kAbout (0) and kPreferences (1) exchanged, row 0 would hold the value 1 and the check
    // would fail at i = 0.
    if (static_cast<size_t>(kActions[i].id) != i) return false;
  }
  return true;
}
static_assert(InIdOrder(), "the table lists the actions in the order of their ids");
// The order check alone accepts a table whose last rows are absent, so the length is compared too.
// This relies on kStepRight being the last enumerator; an id added after it must take its place
// here.
static_assert(std::size(kActions) == static_cast<size_t>(kStepRight) + 1,
              "every action has an entry");

// The order here is free of the table's, since rows refer to actions by id. An action listed here
// needs a list_text, or its row has an empty name. The last row leaves ends_group false, so no
// separator trails the list.
constexpr ShortcutListRow kListRows[] = {
    {kKeyboard, false},
    {kRecordMidi, true},

    {kDelete, false},
    {kUndo, false},
    {kRedo, false},
    {kCopy, false},
    {kPaste, false},
    {kClone, false},
    {kCut, false},
    {kSelectAll, true},

    {kNewWork, false},
    {kOpenWork, false},
    {kSave, false},
    {kSaveAs, false},
    {kQuit, true},

    {kToolSelect, false},
    {kToolPen, false},
    {kToolEraser, false},
    {kToolCut, true},

    {kBreath, false},
    {kOctaveUp, false},
    {kOctaveDown, false},
    {kSnap, true},

    {kGridQuarter, false},
    {kGridEighth, false},
    {kGridSixteenth, false},
    {kGridThirtySecond, false},
    {kGridSixtyFourth, false},
    {kGridHundredTwentyEighth, true},

    {kPitchMode, false},
    {kPhoneMode, false},
    {kParamsMode, false},
};

}  // namespace

QKeySequence ActionKey::Sequence() const {
  switch (kind) {
    case Kind::kStandard:
      return QKeySequence(standard);
    case Kind::kCombination:
      return QKeySequence(combination);
    case Kind::kPortable:
      // Without a matching translation, translate() returns the source text, so kClone parses
      // "Ctrl+D". A translation has to be a text that QKeySequence can parse.
      return QKeySequence(QCoreApplication::translate(translation_context, text, disambiguation));
    case Kind::kNone:
      // Unfilled slots of an action's keys array end here and give an empty sequence.
      break;
  }
  return {};
}

// Resolves the slots anew at each call and closes the gaps. For kDelete, the standard key and
// Backspace give two sequences and the empty third slot is dropped; were the standard key unbound,
// Backspace would become the first.
QList<QKeySequence> EditorAction::Keys() const {
  QList<QKeySequence> sequences;
  for (const ActionKey& key : keys) {
    // A standard key may have no binding on this platform.
    const QKeySequence sequence = key.Sequence();
    // An empty sequence kept here could come first and leave ListKeyText() blank although a later
    // key is bound.
    if (!sequence.isEmpty()) sequences.append(sequence);
  }
  return sequences;
}

QString EditorAction::MenuText() const {
  // The Chinese text is itself the lookup key, so editing it in the table detaches its existing
  // translations. Without a translation it is shown as it stands.
  return menu_text == nullptr ? QString() : QCoreApplication::translate(kMenuContext, menu_text);
}

QString EditorAction::ListText() const {
  // The separate context lets one action read differently in each place: kNewWork is "新建" in the
  // menu and "新建工程" in the list.
  return list_text == nullptr ? QString() : QCoreApplication::translate(kListContext, list_text);
}

QString EditorAction::ListKeyText() const {
  // The override wins even when no key is bound, and it is not translated. It is read as Latin-1,
  // so other characters would come out wrong; kDelete is the row that uses it.
  if (list_key_text != nullptr) return QString::fromLatin1(list_key_text);
  const QList<QKeySequence> bound = Keys();
  // Native text follows the platform's notation, so Ctrl+D appears with the Command symbol on
  // macOS.
  return bound.isEmpty() ? QString() : bound.first().toString(QKeySequence::NativeText);
}

Qt::ShortcutContext EditorAction::ShortcutContext() const {
  switch (context) {
    case ActionContext::kApplication:
      return Qt::ApplicationShortcut;
    case ActionContext::kRollView:
      // WidgetShortcut requires the focus on the owning widget itself, not on a child or a
      // sibling. A kRoll shortcut must therefore be owned by the view that takes the focus, and
      // arrow keys pressed elsewhere do not move notes.
      return Qt::WidgetShortcut;
    case ActionContext::kEditorWindow:
      break;
  }
  return Qt::WindowShortcut;
}

// The span points into a constant array with static lifetime, so callers may keep it, or
// references to its entries, for as long as the program runs.
std::span<const EditorAction> EditorActions() { return kActions; }

// There is no range check: kHomePage has the value 2 and reads row 2. The id must be a real
// enumerator, as a number cast from elsewhere could index past the table.
const EditorAction& Action(ActionId id) { return kActions[static_cast<size_t>(id)]; }

// Rows carry only ids and group ends; the name and key to show come from Action(row.id) through
// ListText() and ListKeyText().
std::span<const ShortcutListRow> ShortcutListRows() { return kListRows; }

}  // namespace cantiva
