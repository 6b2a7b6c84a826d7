/*
 * Builds the widget tree of the top tool bar in code and leaves pointers to its controls in the
 * form for the bar's other methods. Small helpers make each kind of control with its name, size
 * and focus policy, without a parent; adding it to a row is what hands it to the bar. Setup nests
 * the rows from the outside in: the container, then a left, a centre and a right area. The style
 * sheet comes after the whole tree, and the two fields sized by their text are measured last,
 * because their font comes from that sheet.
 */
#include "view/create/top_bar/top_tool_bar_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "view/common/theme/theme.h"
#include "view/common/theme/top_bar_metrics.h"

namespace cantiva {

namespace m = top_bar_metrics;

namespace {

// Hands back the same pointer with its own type, so a widget can be made, named and stored in one
// expression. Besides styling, the names fit the on_<name>_clicked slots by which Qt can connect
// by name, so renaming a control means checking its slot as well.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Passing the owner to the constructor installs the row as its layout, so widgets added later
// become the owner's children. The margins are always set, as Qt would otherwise use the style's
// default ones.
QHBoxLayout* Row(QWidget* owner, int spacing, QMargins margins = {}) {
  auto* row = new QHBoxLayout(owner);
  row->setSpacing(spacing);
  row->setContentsMargins(margins);
  return row;
}

QPushButton* Button(const char* name, bool checkable, int width = m::kButton,
                    int height = m::kButton) {
  auto* button = Named(new QPushButton, name);
  button->setFixedSize(width, height);
  button->setCheckable(checkable);
  // A click leaves the focus where it was, so the keyboard does not move to the button. A handler
  // that wants typing to end has to clear the focus itself.
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// A check box drawn as a red button with white text.
QCheckBox* TextButton(const char* name, const QString& text, int width) {
  auto* box = Named(new QCheckBox(text), name);
  box->setFixedSize(width, m::kRowHeight);
  box->setFocusPolicy(Qt::NoFocus);
  box->setCursor(Qt::PointingHandCursor);
  return box;
}

// The frame comes with its row already installed; callers fill it through layout().
QWidget* FieldFrame(const char* name) {
  auto* box = Named(new QFrame, name);
  box->setFixedHeight(m::kRowHeight);
  Row(box, m::kFieldBoxSpacing, {m::kFieldBoxMargin, 0, m::kFieldBoxMargin, 0});
  return box;
}

QWidget* FieldBox(const char* name, int width) {
  QWidget* box = FieldFrame(name);
  box->setFixedWidth(width);
  return box;
}

// A field box as wide as what it holds, so that its text never runs under its icon or arrow.
QWidget* FittedFieldBox(const char* name) {
  QWidget* box = FieldFrame(name);
  // A fixed policy holds the box at its size hint, which the layout takes from the children. The
  // width that FitToText later gives the field therefore widens the box too.
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return box;
}

// Gives |field| the width of |widest| in the font its style gives it, with the room a line edit
// keeps around its text.
void FitToText(QWidget* field, const char* widest) {
  // Polishing applies the style sheet's font now. Without it the metrics could be those of the
  // default font and the text might be cut off.
  field->ensurePolished();
  const int text = field->fontMetrics().horizontalAdvance(QString::fromLatin1(widest));
  // A text 60 pixels wide gives a field of 60 plus kFieldTextRoom.
  field->setFixedWidth(text + m::kFieldTextRoom);
}

// No pixmap is set here: the label is an empty box of fixed size, which the style sheet can reach
// by its name.
QLabel* Image(const char* name, int width, int height) {
  auto* label = Named(new QLabel, name);
  label->setFixedSize(width, height);
  return label;
}

// Display format and starting time are not set here; they follow in InitTimeControl and
// InitBeatControl.
QTimeEdit* TimeEdit(const char* name) {
  auto* edit = Named(new QTimeEdit, name);
  edit->setFixedHeight(m::kRowHeight);
  edit->setAlignment(Qt::AlignCenter);
  edit->setFrame(false);
  // Only a click starts editing, so Space and 0 reach the transport until then.
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

// The widest texts the bar | beat and time-signature fields show.
constexpr char kWidestBarBeat[] = "999 | 16";
// The spaces are measured too and leave a little air on both sides of the digits.
constexpr char kWidestTimeSignature[] = " 16/16 ";

}  // namespace

// Meant to run once, on a bar that has no layout yet, since Qt does not install a second one.
// Until then the pointers are null, so the bar's Init and Refresh methods need this first.
void TopToolBarForm::Setup(QWidget* bar) {
  bar->setObjectName(QStringLiteral("TopToolBar"));
  bar->setFixedHeight(m::kBarHeight);
  // Only a starting width; the height is fixed, while the width stays free to follow the window.
  bar->resize(m::kInitialWidth, m::kBarHeight);
  auto* outer = Row(bar, 0);

  tool_container = Named(new QFrame, "tool_container");
  tool_container->setFixedHeight(m::kBarHeight);
  outer->addWidget(tool_container);
  auto* row = Row(tool_container, 0);

  tool_left_widget_ = Named(new QWidget, "tool_left_widget_");
  tool_left_widget_->setMinimumSize(m::kSideAreaMinWidth, m::kRowHeight);
  auto* left = Row(tool_left_widget_, m::kLeftSpacing, {m::kLeftMargin, 0, 0, 0});
  singer_widget_switch_ =
      TextButton("singer_widget_switch_", QStringLiteral("歌手库"), m::kSingerSwitchWidth);
  left->addWidget(singer_widget_switch_);
  left->addStretch();

  tool_center_wdiget_ = Named(new QWidget, "tool_center_wdiget_");
  tool_center_wdiget_->setMinimumHeight(m::kRowHeight);
  auto* centre = Row(tool_center_wdiget_, m::kCentreSpacing);

  undo_container = Named(new QWidget, "undo_container");
  undo_container->setFixedSize(m::kUndoGroupWidth, m::kBarHeight);
  auto* undo_row = Row(undo_container, m::kUndoSpacing);
  undo_btn_ = Button("undo_btn_", false);
  redo_btn_ = Button("redo_btn_", false);
  undo_row->addWidget(undo_btn_);
  undo_row->addWidget(redo_btn_);

  play_container = Named(new QFrame, "play_container");
  play_container->setFixedSize(m::kPlayGroupWidth, m::kPlayGroupHeight);
  auto* play_row =
      Row(play_container, 0,
          {m::kPlayGroupMargin, m::kPlayGroupMargin, m::kPlayGroupMargin, m::kPlayGroupMargin});
  // Checkable, so a click carries the state that is wanted: checked asks ChangePlayStatus to play,
  // unchecked to pause. Stop is a single action and keeps no state.
  play_or_pause_btn_ = Button("play_or_pause_btn_", true);
  stop_btn_ = Button("stop_btn_", false);
  record_midi_btn_ = Button("record_midi_btn_", true);
  loop_btn_ = Button("loop_btn_", true);
  for (QPushButton* button : {play_or_pause_btn_, stop_btn_, record_midi_btn_, loop_btn_}) {
    play_row->addWidget(button);
  }

  info_container = Named(new QWidget, "info_container");
  info_container->setFixedHeight(m::kBarHeight);
  auto* info = Row(info_container, m::kInfoSpacing, {m::kInfoLeftMargin, 0, 0, 0});

  time_show = FieldBox("time_show", m::kTimeBoxWidth);
  time_control_ = TimeEdit("time_control_");
  time_control_->setMaximumWidth(m::kTimeEditMaxWidth);
  time_show->layout()->addWidget(Image("time_icon", m::kIcon, m::kIcon));
  time_show->layout()->addWidget(time_control_);

  bar_container = FittedFieldBox("bar_container");
  beat_control = TimeEdit("beat_control");
  bar_container->layout()->addWidget(Image("beat_icon", m::kIcon, m::kIcon));
  bar_container->layout()->addWidget(beat_control);

  bpm_container = FieldBox("bpm_container", m::kBpmBoxWidth);
  pushButton = Button("pushButton", false, m::kIcon, m::kIcon);
  bpm_edit = Named(new QLineEdit, "bpm_edit");
  bpm_edit->setMaximumWidth(m::kBpmEditMaxWidth);
  bpm_edit->setFocusPolicy(Qt::ClickFocus);
  bpm_edit->setAlignment(Qt::AlignCenter);
  bpm_container->layout()->addWidget(pushButton);
  bpm_container->layout()->addWidget(bpm_edit);

  beat_container = FittedFieldBox("beat_container");
  metronome_btn = Button("metronome_btn", true, m::kMetronomeWidth, m::kMetronomeHeight);
  // Gets no width here; it is fitted to its widest text at the end of Setup.
  beat_edit = Named(new QLineEdit, "beat_edit");
  beat_edit->setFocusPolicy(Qt::ClickFocus);
  beat_edit->setAlignment(Qt::AlignCenter);
  beat_container->layout()->addWidget(metronome_btn);
  beat_container->layout()->addWidget(beat_edit);
  beat_container->layout()->addWidget(Image("beat_arrow", m::kArrowWidth, m::kArrowHeight));

  tone_container = FieldBox("tone_container", m::kToneBoxWidth);
  // The text stands only until RefreshTone finds a key at the playhead; without a song it stays.
  tone_edit = Named(new QLabel(QStringLiteral("B大调")), "tone_edit");
  tone_edit->setAlignment(Qt::AlignCenter);
  tone_edit->setMaximumHeight(m::kToneLabelMaxHeight);
  tone_container->layout()->addWidget(tone_edit);
  tone_container->layout()->addWidget(Image("tone_arrow", m::kArrowWidth, m::kArrowHeight));

  for (QWidget* box : {time_show, bar_container, bpm_container, beat_container, tone_container}) {
    info->addWidget(box);
  }
  centre->addWidget(undo_container);
  centre->addWidget(play_container);
  centre->addWidget(info_container);

  tool_right_widget_ = Named(new QWidget, "tool_right_widget_");
  tool_right_widget_->setMinimumWidth(m::kSideAreaMinWidth);
  auto* right = Row(tool_right_widget_, m::kRightSpacing, {0, 0, m::kRightMargin, 0});
  mixer_level = Named(new QWidget, "mixer_level");
  mixer_level->setFixedSize(m::kMixerWidth, m::kMixerHeight);
  // An empty row without margins, ready to take a child that fills the area; it can be reached
  // through layout().
  Row(mixer_level, 0);
  material_btn = Button("material_btn", true);
  export_btn_ = TextButton("export_btn_", QStringLiteral("导出"), m::kExportWidth);
  // TextButton makes a check box, which would stay checked after a click. Turning that off makes
  // this one act as a plain button, while the singer switch keeps its state.
  export_btn_->setCheckable(false);
  right->addStretch();
  right->addWidget(mixer_level);
  right->addWidget(material_btn);
  right->addWidget(export_btn_);

  row->addWidget(tool_left_widget_);
  // The stretches on both sides of the centre share the spare width, and the side areas have the
  // same minimum width, which helps to keep the centre group in the middle.
  row->addStretch();
  row->addWidget(tool_center_wdiget_);
  row->addStretch();
  row->addWidget(tool_right_widget_);

  // Set on the bar when the controls already hang below it, so the rules reach them through their
  // object names.
  bar->setStyleSheet(theme::StyleSheet(QStringLiteral("top_tool_bar")));
  // Measured once the style file has given the fields their font.
  FitToText(beat_control, kWidestBarBeat);
  // Both calls must follow the style sheet; a change of font or of the widest text needs a new
  // measurement.
  FitToText(beat_edit, kWidestTimeSignature);
}

}  // namespace cantiva
