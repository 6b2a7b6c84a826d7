/*
 * Fills a family of popup menus with fixed choices and turns a click into a typed signal. Each
 * constructor runs AddMenuAction(), which hands the entries and the value to tick to PickerMenu,
 * and then connects QMenu::triggered. An entry's value comes back through the chosen action's
 * data(), so the handlers depend on the value's type and not on the shown label. The current value
 * comes from the caller, the current work or the stored preferences, and a menu that keeps it in a
 * member must set it before AddMenuAction() reads it.
 */
#include "view/common/menu/picker_menus.h"

#include <QAction>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/local/setting_rules.h"
#include "models/work/user_work_center.h"
#include "view/common/menu/menu_styles.h"
#include "works/bean/constants.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

constexpr int kAdsorbWidth = 80;
constexpr int kBeatWidth = 80;
constexpr int kReverbWidth = 86;
constexpr int kRollWidth = 105;
constexpr int kToneWidth = 96;
constexpr int kAudioFmtWidth = 96;

constexpr char kDefaultAudioFmt[] = "WAV";

// Entries whose value is their own text.
QList<PickerMenu::Entry> TextEntries(const QStringList& texts) {
  QList<PickerMenu::Entry> entries;
  for (const QString& text : texts) entries.append({text, text});
  return entries;
}

// An invalid QVariant says that there is no current value, whereas a QVariant holding an empty
// string would still be a valid value to compare with.
QVariant TextOrNone(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

QString CurrentAdsorb() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  // A work with 16 piano cells gives "1/16", which is spelled like a list entry; 12 cells give
  // "1/12", which equals none of them. Without a work the text is empty.
  return work ? QStringLiteral("1/%1").arg(work->piano_cells()) : QString();
}

QString FirstBeatOfCurrentWork() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  // Both the work and its beat at index 0 may be null, and either case ends in an empty string. A
  // beat with x 6 and y 8 gives "6/8".
  const std::shared_ptr<const Beat> beat = work ? work->GetBeatByIndex(0) : nullptr;
  return beat ? QStringLiteral("%1/%2").arg(beat->x()).arg(beat->y()) : QString();
}

QString FirstToneOfCurrentWork() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  const std::shared_ptr<const Tone> tone = work ? work->GetToneByIndex(0) : nullptr;
  return tone ? tone->tone() : QString();
}

// Emits |signal| of |menu| with the chosen action's data converted to T.
template <typename Menu, typename T>
void EmitOnChoice(Menu* menu, void (Menu::*signal)(T)) {
  QObject::connect(menu, &QMenu::triggered, menu, [menu, signal](QAction* action) {
    // T is deduced from the signal's parameter, so it can be const QString&; decay_t strips that
    // to QString, the type QVariant::value() needs. Passing the menu as context ends the
    // connection with the menu.
    emit(menu->*signal)(action->data().value<std::decay_t<T>>());
  });
}

}  // namespace

// ---- Snap division ----------------------------------------------------------------------

MenuSetAdsorb::MenuSetAdsorb(QWidget* parent)
    : PickerMenu(parent, kAdsorbWidth, menu_styles::PickerStyle()) {
  AddMenuAction();
  EmitOnChoice(this, &MenuSetAdsorb::SelectAdsorb);
}

void MenuSetAdsorb::AddMenuAction() {
  AddEntries(TextEntries({"1/4", "1/8", "1/16", "1/32", "1/64", "1/128"}),
             TextOrNone(CurrentAdsorb()));
}

// ---- Time signature ---------------------------------------------------------------------

const char MenuSetBeat::kCustomEntry[] = "自定义";

MenuSetBeat::MenuSetBeat(QWidget* parent, QString current)
    : PickerMenu(parent, kBeatWidth, menu_styles::PickerStyle()), current_(std::move(current)) {
  if (current_.isEmpty()) current_ = FirstBeatOfCurrentWork();
  AddMenuAction();
  connect(this, &QMenu::triggered, this, [this](QAction* action) {
    const QString entry = action->data().toString();
    // The custom entry carries its own label as value, so this comparison and AddMenuAction() must
    // both decode kCustomEntry as UTF-8. Choosing it emits StartCustom() in place of SelectBeat(),
    // so the label never reaches a slot as a time signature.
    if (entry == QString::fromUtf8(kCustomEntry)) {
      emit StartCustom();
    } else {
      emit SelectBeat(entry);
    }
  });
}

void MenuSetBeat::AddMenuAction() {
  const bool listed =
      AddEntries(TextEntries({"3/4", "4/4", "5/4", "6/8", "7/8", "12/8"}), TextOrNone(current_));
  const QString custom = QString::fromUtf8(kCustomEntry);
  // The tick falls here when AddEntries() reports no match: "4/4" is listed and leaves this entry
  // unticked, while "9/8" is not and ticks it.
  AddEntry({custom, custom}, !listed);
}

// ---- Reverb preset ----------------------------------------------------------------------

MenuSetReverb::MenuSetReverb(int currentIndex, QWidget* parent)
    : PickerMenu(parent, kReverbWidth, menu_styles::ReverbPickerStyle()),
      current_index_(currentIndex) {
  AddMenuAction();
  EmitOnChoice(this, &MenuSetReverb::SelectReverbType);
}

void MenuSetReverb::AddMenuAction() {
  QList<Entry> entries;
  // The value is the position in kReverbPresetNames, so reordering that list changes which preset
  // an index means to callers.
  for (int i = 0; i < kReverbPresetNames.size(); ++i) entries.append({kReverbPresetNames[i], i});
  AddEntries(entries, current_index_);
}

// ---- Key-strip naming -------------------------------------------------------------------

MenuSetRoll::MenuSetRoll(QWidget* parent)
    : PickerMenu(parent, kRollWidth, menu_styles::PickerStyle()) {
  AddMenuAction();
  connect(this, &QMenu::triggered, this, [this](QAction* action) {
    const int index = action->data().toInt();
    // The choice is stored before the signal goes out, so a slot that reacts to SetRollType() runs
    // after the preference was put.
    ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences,
                                               settings::kPreferencesRollType, index);
    emit SetRollType(index);
  });
}

void MenuSetRoll::AddMenuAction() {
  // The stored preference is read while the menu is built; the default constant is passed along
  // for a missing value.
  const int current = ModelProvider::instance()->LocalReqGetIntData(
      settings::kGroupPreferences, settings::kPreferencesRollType,
      settings::kPreferencesRollTypeDefault);
  AddEntries({{tr("显示音名"), settings::kPreferencesRollTypeNoteNames},
              {tr("显示唱名"), settings::kPreferencesRollTypeSolfege}},
             current);
}

// ---- Key --------------------------------------------------------------------------------

MenuSetTone::MenuSetTone(QWidget* parent, QString current)
    : PickerMenu(parent, kToneWidth, menu_styles::PickerStyle()), current_(std::move(current)) {
  if (current_.isEmpty()) current_ = FirstToneOfCurrentWork();
  AddMenuAction();
  EmitOnChoice(this, &MenuSetTone::SetTone);
}

void MenuSetTone::AddMenuAction() {
  AddEntries(TextEntries(settings::ToneNames()), TextOrNone(current_));
}

// ---- Export audio format ----------------------------------------------------------------

MenuSetAudioFmt::MenuSetAudioFmt(QWidget* parent, QString current)
    : PickerMenu(parent, kAudioFmtWidth, menu_styles::PickerStyle()),
      current_(current.isEmpty() ? QString::fromLatin1(kDefaultAudioFmt) : std::move(current)) {
  AddMenuAction();
  EmitOnChoice(this, &MenuSetAudioFmt::SetAudioFmt);
}

void MenuSetAudioFmt::AddMenuAction() {
  // Needs no TextOrNone(), because the constructor has already replaced an empty format with
  // "WAV".
  AddEntries(TextEntries(settings::AudioFormatNames()), current_);
}

}  // namespace cantiva
