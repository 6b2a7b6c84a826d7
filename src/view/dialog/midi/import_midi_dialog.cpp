/*
 * Builds one dialog in three layouts, chosen by MidiType, and gathers the options of a MIDI
 * import. Both rap-mode rows exist in every layout and differ only in visibility, so SetRapMode
 * can write to both and one rap_type_ serves them. The choice of tracks is not kept here: initData
 * gives each SimpleMidiTrack to a row widget, which writes its tick into that shared object.
 * ConfirmImport therefore carries only the options.
 */
#include "view/dialog/midi/import_midi_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "view/common/menu/menu_common.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/common/titled_frame.h"
#include "view/dialog/midi/import_midi_columns.h"
#include "view/dialog/midi/item_import_midi.h"
#include "view/dialog/midi/rap_mode_row.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 440};
constexpr QSize kChoosingDialogSize{360, 490};
constexpr QSize kRowSizeHint{266, 32};
constexpr int kMenuMinimumWidth = 90;
constexpr int kBodyMargin = 20;
constexpr int kRowSpacing = 10;

// The two mode texts double as keys: the menu offers them and SetRapMode compares against them.
// They must come from these functions everywhere, and their translations must differ from each
// other.
QString RhythmText() { return QObject::tr("节奏"); }
QString FreeText() { return QObject::tr("自由"); }

QLabel* MakeText(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setProperty("dialogText", true);
  return label;
}

}  // namespace

// is_sing_ starts at 0 for kRap alone. For kChoose it starts at 1, which matches the singing radio
// button being checked at first.
ImportMidiDialog::ImportMidiDialog(MidiType type, QWidget* parent)
    : QDialog(parent), type_(type), is_sing_(type == kRap ? 0 : 1) {
  setObjectName("ImportMidiDialog");
  dialog_parts::MakeFramelessTranslucent(this);
  // Adds to the flags already set, so those from MakeFramelessTranslucent are kept.
  setWindowFlags(windowFlags() | Qt::Tool);
  setFixedSize(type == kChoose ? kChoosingDialogSize : kDialogSize);
  const titled_frame::Panels panels = titled_frame::Make(this, tr("导入midi"));

  auto* column = new QVBoxLayout(panels.body);
  column->setContentsMargins(kBodyMargin, kBodyMargin, kBodyMargin, 0);
  column->setSpacing(kRowSpacing);
  // Made for every type, even where it stays hidden, because it also creates row_a_, which
  // SetRapMode and ShowRapTypeMenu use without a null test.
  QWidget* kind_choice = MakeTrackKindChoice(panels.body);
  kind_choice->setVisible(type == kChoose);
  column->addWidget(kind_choice);
  column->addWidget(MakeTrackList(panels.body), 1);
  row_b_ = MakeRapModeRow(panels.body);
  row_b_->setObjectName("rap_row_b");
  row_b_->setVisible(type == kRap);
  column->addWidget(row_b_);
  import_tempo_ = new QCheckBox(tr("同步导入曲速"), panels.body);
  import_tempo_->setObjectName("import_tempo_box");
  import_tempo_->setChecked(true);
  import_lyrics_ = new QCheckBox(tr("同步导入歌词信息"), panels.body);
  import_lyrics_->setObjectName("import_lyrics_box");
  import_lyrics_->setChecked(true);
  column->addWidget(import_tempo_);
  column->addWidget(import_lyrics_);
  const titled_frame::Buttons buttons = titled_frame::MakeButtons(panels.body, tr("确认"));
  buttons.row->layout()->setContentsMargins(0, 0, 0, kBodyMargin);
  column->addWidget(buttons.row);
  titled_frame::ApplyStyle(this);
  // Has to come after both rows are created, as it writes the starting mode's text and help into
  // each.
  SetRapMode(RhythmText());

  connect(buttons.confirm, &QPushButton::clicked, this, &ImportMidiDialog::onPost);
  connect(buttons.cancel, &QPushButton::clicked, this, &ImportMidiDialog::onCancel);
}

QWidget* ImportMidiDialog::MakeTrackKindChoice(QWidget* body) {
  auto* choice = new QWidget(body);
  choice->setObjectName("track_kind_choice");
  auto* column = new QVBoxLayout(choice);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(MakeText(tr("选择你想要新建的轨道类型"), choice));
  auto* radios = new QHBoxLayout();
  auto* sing = new QRadioButton(tr("歌声轨"), choice);
  sing->setObjectName("sing_radio");
  sing->setChecked(true);
  auto* rap = new QRadioButton(tr("说唱轨"), choice);
  rap->setObjectName("rap_radio");
  auto* group = new QButtonGroup(choice);
  group->addButton(sing);
  group->addButton(rap);
  radios->addWidget(sing);
  radios->addWidget(rap);
  radios->addStretch();
  column->addLayout(radios);
  row_a_ = MakeRapModeRow(choice);
  row_a_->setObjectName("rap_row_a");
  row_a_->hide();
  column->addWidget(row_a_);
  // clicked follows a user's click but not setChecked, so code that switches the radio buttons
  // must call ChooseTrackKind itself.
  connect(sing, &QRadioButton::clicked, this, [this] { ChooseTrackKind(true); });
  connect(rap, &QRadioButton::clicked, this, [this] { ChooseTrackKind(false); });
  return choice;
}

QWidget* ImportMidiDialog::MakeTrackList(QWidget* body) {
  auto* holder = new QWidget(body);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(MakeText(tr("请选择需要导入的midi轨道"), holder));
  auto* header = new QWidget(holder);
  header->setObjectName("list_header");
  auto* header_row = new QHBoxLayout(header);
  header_row->setContentsMargins(import_midi_columns::kRowMargin, 0, 0, 0);
  header_row->setSpacing(0);
  QLabel* check = MakeText(tr("选择"), header);
  check->setFixedWidth(import_midi_columns::kCheckWidth);
  QLabel* name = MakeText(tr("轨道名称"), header);
  name->setFixedWidth(import_midi_columns::kNameWidth);
  header_row->addWidget(check);
  header_row->addWidget(name);
  header_row->addWidget(MakeText(tr("音符数量"), header), 1);
  column->addWidget(header);
  list_ = new QListWidget(holder);
  list_->setObjectName("track_list");
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(list_, 1);
  return holder;
}

RapModeRow* ImportMidiDialog::MakeRapModeRow(QWidget* body) {
  auto* row = new RapModeRow(body);
  connect(row->dropDown(), &QPushButton::clicked, this, &ImportMidiDialog::ShowRapTypeMenu);
  return row;
}

// Appends one row per track; a second call adds to the rows already there.
void ImportMidiDialog::initData(const QList<std::shared_ptr<SimpleMidiTrack>>& rows) {
  for (const auto& row : rows) {
    auto* item = new QListWidgetItem(list_);
    item->setSizeHint(kRowSizeHint);
    // A disabled item can't be selected or highlighted. The row widget placed on it is a separate
    // widget, so its check box still reacts.
    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    // The list owns the row widget, and the widget's shared pointer keeps the track alive as long
    // as the row.
    list_->setItemWidget(item, new ItemImportMidi(row, list_));
  }
}

// Hiding the row leaves rap_type_ alone, so going back to rap shows the mode chosen before.
void ImportMidiDialog::ChooseTrackKind(bool sing) {
  is_sing_ = sing ? 1 : 0;
  row_a_->setVisible(!sing);
}

void ImportMidiDialog::ShowRapTypeMenu() {
  auto* menu = new MenuCommon(kMenuMinimumWidth, this);
  const QList<QString> entries{RhythmText(), FreeText()};
  // row_a_ can stand for both rows, even when only row_b_ is visible, because SetRapMode gives
  // them the same text. With the free mode set the index is 1.
  menu->setData(entries, static_cast<int>(entries.indexOf(row_a_->modeText())));
  connect(menu, &QMenu::triggered, this,
          [this](QAction* action) { SetRapMode(action->data().toString()); });
  // popup returns at once; the choice arrives later through the triggered signal.
  menu->popup(QCursor::pos());
}

void ImportMidiDialog::SetRapMode(const QString& text) {
  QString help;
  if (text == RhythmText()) {
    rap_type_ = kRhythmRapType;
    help = tr("根据音符的节奏进行演唱");
  } else if (text == FreeText()) {
    rap_type_ = kFreeRapType;
    help = tr("根据音符的节奏和音高进行演唱");
  } else {
    // Leaves before the rows are touched, so the type, the text and the help stay in step.
    return;
  }
  for (RapModeRow* row : {row_a_, row_b_}) {
    row->setModeText(text);
    row->setHelp(help);
  }
}

void ImportMidiDialog::onPost() {
  // Emitted before accept, so directly connected receivers run while the dialog is still open. The
  // rap type is sent for a singing track as well, and is then kRhythmRapType unless the mode was
  // changed.
  emit ConfirmImport(import_tempo_->isChecked(), import_lyrics_->isChecked(), is_sing_ == 1,
                     rap_type_);
  accept();
}

void ImportMidiDialog::onCancel() { reject(); }

}  // namespace cantiva
