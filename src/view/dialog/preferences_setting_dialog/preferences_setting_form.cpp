/*
 * Builds the whole widget tree of the preferences dialog in one call and leaves pointers to the
 * widgets the dialog needs. A panel fills the dialog and stacks a title strip, the tab widget with
 * its general and devices pages, and the button row. The small helpers give the parts their object
 * names and dynamic properties, by which a style sheet can select them. Qt's parent-child tree
 * owns the widgets, so the struct's pointers are valid only while the dialog lives. Build() must
 * run before the dialog fills or connects anything.
 */
#include "view/dialog/preferences_setting_dialog/preferences_setting_form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{410, 380};
constexpr QSize kIconSize{14, 14};
constexpr QSize kArrowSize{12, 6};
constexpr QSize kBpmFieldSize{50, 26};
constexpr int kBeatFieldMinWidth = 48;
// The width the beat field gets, as the larger of 48 and 60. The 48 above also serves as the least
// width of the key label.
constexpr int kBeatFieldWidth = 60;
constexpr int kToneBoxMinWidth = 80;
constexpr int kFormatRowMaxWidth = 180;
constexpr int kFormatBoxMinWidth = 100;
// 370 is the dialog's width of 410 less the page margin of 20 on each side; change the three
// together.
constexpr QSize kSeparatorSize{370, 1};
constexpr int kCheckBoxTopSpace = 20;
constexpr QSize kDeviceBoxMinSize{280, 30};
// Label 220, spacing 4, arrow 12 and padding of 6 on both sides make 248, less than the box
// minimum of 280, so the box decides and the label takes the surplus.
constexpr int kDeviceLabelMinWidth = 220;
constexpr int kValueRowSpacing = 15;
constexpr int kPageMargin = 20;
constexpr int kPageTopMargin = 12;
constexpr int kBottomRowHeight = 60;
constexpr int kBottomRowSpacing = 20;
constexpr QMargins kBottomRowMargins{200, 0, 20, 15};
constexpr QSize kBottomButtonSize{86, 30};
constexpr char kStyle[] = "preferences";
constexpr int kBoxPadding = 6;
constexpr int kBoxSpacing = 4;
constexpr int kCaptionSpacing = 6;
constexpr int kPageSpacing = 8;
constexpr int kDevicesSpacing = 12;

// Free functions have no tr(), so the dialog's class name is given as context and these texts
// share it with the dialog's own tr() calls. Without a translation the source text comes back.
QString Tr(const char* text) {
  return QCoreApplication::translate("cantiva::PreferencesSettingDialog", text);
}

QLabel* MakeLabel(const QString& text, const char* object_name, const char* role, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(object_name));
  label->setProperty("preferencesText", role);
  // Device names are shown in such labels; plain text keeps Qt from treating one that contains
  // markup characters as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A picture that lets mouse clicks through to the box it sits in.
QLabel* MakePicture(const char* path, QSize size, QWidget* parent) {
  auto* picture = new QLabel(parent);
  picture->setFixedSize(size);
  // The size is in device-independent pixels: at a ratio of 2, a 14 by 14 picture is requested as
  // 28 by 28 real pixels and stays sharp.
  picture->setPixmap(QIcon(QLatin1String(path)).pixmap(size, parent->devicePixelRatioF()));
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  return picture;
}

// The box comes with its horizontal layout installed, so callers add their content through
// box->layout(). It is a plain frame without a click signal, which is why the dialog watches it
// with an event filter.
QFrame* MakeBox(const char* object_name, QWidget* parent) {
  auto* box = new QFrame(parent);
  box->setObjectName(QLatin1String(object_name));
  box->setProperty("preferencesBox", true);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(kBoxPadding, 0, kBoxPadding, 0);
  row->setSpacing(kBoxSpacing);
  return box;
}

// A label inside a box that shows a value; clicks pass to the box, no context menu.
QLabel* MakeValueLabel(const char* object_name, QFrame* box) {
  QLabel* label = MakeLabel(QString(), object_name, "value", box);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setContextMenuPolicy(Qt::NoContextMenu);
  return label;
}

QLineEdit* MakeField(const char* object_name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QLatin1String(object_name));
  field->setContextMenuPolicy(Qt::NoContextMenu);
  // The surrounding box serves as the visible border, so the field draws none of its own.
  field->setFrame(false);
  return field;
}

QVBoxLayout* LabelledColumn(const QString& label, QWidget* parent) {
  // The layout has no parent yet; the caller's addLayout() takes ownership of it. The caption
  // already belongs to the given parent.
  auto* column = new QVBoxLayout();
  column->setSpacing(kCaptionSpacing);
  column->addWidget(MakeLabel(label, "", "grey", parent));
  return column;
}

QPushButton* MakeBottomButton(const QString& text, const char* object_name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(object_name));
  button->setFixedSize(kBottomButtonSize);
  // Keeps Return from pressing apply or cancel, since buttons in a QDialog are auto-default
  // otherwise.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

void PreferencesSettingForm::Build(QDialog* dialog) {
  dialog->setFixedSize(kDialogSize);
  auto* outer = new QVBoxLayout(dialog);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(dialog);
  panel->setObjectName("preferences_panel");
  // The dialog's own background is translucent, so this panel is the surface the user sees, and
  // the attribute lets the style sheet paint it.
  panel->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(panel);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* strip = new QWidget(panel);
  strip->setObjectName("title_strip");
  strip->setAttribute(Qt::WA_StyledBackground);
  strip->setFixedHeight(theme::kDialogTitleHeight);
  auto* strip_row = new QHBoxLayout(strip);
  strip_row->setContentsMargins(0, 0, 0, 0);
  QLabel* title = MakeLabel(Tr("偏好设置"), "title_label", "title", strip);
  title->setAlignment(Qt::AlignCenter);
  strip_row->addWidget(title);
  column->addWidget(strip);

  tab_widget = new QTabWidget(panel);
  tab_widget->setObjectName("tab_widget");
  tab_widget->setDocumentMode(false);
  tab_widget->tabBar()->setDrawBase(false);
  // The stretch of 1 gives the tabs all the height that the fixed title strip and button row
  // leave.
  column->addWidget(tab_widget, 1);

  // General page.
  tab1 = new QWidget();
  tab1->setObjectName("tab1");
  auto* general = new QVBoxLayout(tab1);
  general->setContentsMargins(kPageMargin, kPageTopMargin, kPageMargin, 0);
  general->setSpacing(kPageSpacing);
  general->addWidget(MakeLabel(Tr("默认工程信息"), "heading_label", "white", tab1));
  auto* values_row = new QHBoxLayout();
  values_row->setSpacing(kValueRowSpacing);

  QVBoxLayout* bpm_column = LabelledColumn(Tr("曲速"), tab1);
  // Kept local because no menu belongs to this box: the tempo is typed straight into its field.
  QFrame* bpm_box = MakeBox("bpm_layout", tab1);
  auto* bpm_icon = new QPushButton(bpm_box);
  bpm_icon->setObjectName("bpm_icon");
  bpm_icon->setFixedSize(kIconSize);
  bpm_icon->setIcon(QIcon(":/img/dialog/bpm"));
  bpm_icon->setIconSize(kIconSize);
  bpm_icon->setFlat(true);
  // A button used as a picture. Without focus it cannot end an edit in the field beside it, whose
  // text is taken when the focus leaves.
  bpm_icon->setFocusPolicy(Qt::NoFocus);
  bpm_box->layout()->addWidget(bpm_icon);
  bpm_line_edit = MakeField("bpm_line_edit", bpm_box);
  bpm_line_edit->setFixedSize(kBpmFieldSize);
  bpm_line_edit->setAlignment(Qt::AlignCenter);
  bpm_box->layout()->addWidget(bpm_line_edit);
  bpm_column->addWidget(bpm_box);
  values_row->addLayout(bpm_column);

  QVBoxLayout* beat_column = LabelledColumn(Tr("拍号"), tab1);
  beat_layout = MakeBox("beat_layout", tab1);
  beat_layout->layout()->addWidget(MakePicture(":/img/dialog/music_set", kIconSize, beat_layout));
  beat_line_edit = MakeField("beat_line_edit", beat_layout);
  // Icon 14, spacing 4, field 60 and padding 12 make this box 90 wide. With the tempo box of 80,
  // the key box of at least 80 and two gaps of 15, the row needs 280 of the 370 available.
  beat_line_edit->setFixedWidth(std::max(kBeatFieldMinWidth, kBeatFieldWidth));
  beat_line_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  beat_layout->layout()->addWidget(beat_line_edit);
  beat_column->addWidget(beat_layout);
  values_row->addLayout(beat_column);

  QVBoxLayout* tone_column = LabelledColumn(Tr("调号"), tab1);
  tone_layout = MakeBox("tone_layout", tab1);
  tone_layout->setMinimumWidth(kToneBoxMinWidth);
  tone_text_label = MakeValueLabel("tone_text_label", tone_layout);
  tone_text_label->setMinimumWidth(kBeatFieldMinWidth);
  tone_text_label->setAlignment(Qt::AlignCenter);
  tone_layout->layout()->addWidget(tone_text_label);
  tone_layout->layout()->addWidget(
      MakePicture(":/img/tool_bar/down_arrow", kArrowSize, tone_layout));
  tone_column->addWidget(tone_layout);
  values_row->addLayout(tone_column);
  // Takes the spare width, so the three columns stay together on the left.
  values_row->addStretch();
  general->addLayout(values_row);

  // A layout has no maximum width of its own, so the column sits in a widget that limits it to
  // 180.
  auto* format_host = new QWidget(tab1);
  format_host->setMaximumWidth(kFormatRowMaxWidth);
  auto* format_column = new QVBoxLayout(format_host);
  format_column->setContentsMargins(0, 0, 0, 0);
  format_column->setSpacing(kCaptionSpacing);
  format_column->addWidget(MakeLabel(Tr("合成音频格式"), "", "grey", format_host));
  audio_fmt_layout = MakeBox("audio_fmt_layout", format_host);
  audio_fmt_layout->setMinimumWidth(kFormatBoxMinWidth);
  audio_fmt_label = MakeValueLabel("audio_fmt_label", audio_fmt_layout);
  audio_fmt_layout->layout()->addWidget(audio_fmt_label);
  audio_fmt_layout->layout()->addWidget(
      MakePicture(":/img/tool_bar/down_arrow", kArrowSize, audio_fmt_layout));
  format_column->addWidget(audio_fmt_layout);
  general->addWidget(format_host);

  auto* separator = new QFrame(tab1);
  separator->setObjectName("separator_line");
  separator->setFixedSize(kSeparatorSize);
  general->addWidget(separator);
  general->addSpacing(kCheckBoxTopSpace);
  auto_breath_cb_ = new QCheckBox(Tr("自动插入呼吸"), tab1);
  auto_breath_cb_->setObjectName("auto_breath_cb_");
  general->addWidget(auto_breath_cb_);
  play_restore = new QCheckBox(Tr("每次播放结束后回到起始位置"), tab1);
  play_restore->setObjectName("play_restore");
  general->addWidget(play_restore);
  general->addStretch();
  // The page was created without a parent; addTab() hands it to the tab widget, which owns it from
  // here.
  tab_widget->addTab(tab1, Tr("通用"));

  // Devices page.
  tab2 = new QWidget();
  tab2->setObjectName("tab2");
  auto* devices = new QVBoxLayout(tab2);
  devices->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, 0);
  devices->setSpacing(kDevicesSpacing);
  devices->addWidget(MakeLabel(Tr("请选择相应的输出设备"), "device_heading", "white", tab2));
  // Builds one caption and box pair, returning the box for the click filter and the value label
  // through the last parameter. The label's role is changed from the one MakeValueLabel() sets, so
  // both device rows can be styled apart from the other values.
  const auto device_row = [&](const QString& caption, const char* box_name, const char* label_name,
                              QLabel** label) {
    auto* row = new QHBoxLayout();
    row->addWidget(MakeLabel(caption, "", "device", tab2));
    QFrame* box = MakeBox(box_name, tab2);
    box->setMinimumSize(kDeviceBoxMinSize);
    *label = MakeValueLabel(label_name, box);
    (*label)->setMinimumWidth(kDeviceLabelMinWidth);
    (*label)->setProperty("preferencesText", "device");
    box->layout()->addWidget(*label);
    box->layout()->addWidget(MakePicture(":/img/dialog/expand_arrow", kArrowSize, box));
    row->addWidget(box);
    devices->addLayout(row);
    return box;
  };
  out_dev_layout =
      device_row(Tr("音频输出设备"), "out_dev_layout", "out_dev_text_label", &out_dev_text_label);
  out_dev_layout_2 = device_row(Tr("MIDI输入设备"), "out_dev_layout_2", "out_dev_text_label_2",
                                &out_dev_text_label_2);
  devices->addStretch();
  tab_widget->addTab(tab2, Tr("设备"));

  auto* bottom = new QWidget(panel);
  bottom->setFixedHeight(kBottomRowHeight);
  auto* bottom_row = new QHBoxLayout(bottom);
  bottom_row->setContentsMargins(kBottomRowMargins);
  bottom_row->setSpacing(kBottomRowSpacing);
  cancel_bt = MakeBottomButton(Tr("取消"), "cancel_bt", bottom);
  post_bt = MakeBottomButton(Tr("应用"), "post_bt", bottom);
  bottom_row->addWidget(cancel_bt);
  bottom_row->addWidget(post_bt);
  column->addWidget(bottom);

  // Only a starting page; the dialog's constructor selects the page again according to its
  // device_tab argument.
  tab_widget->setCurrentWidget(tab1);
  // Applied last, when the names and dynamic properties are in place. Changing such a property on
  // a widget already styled does not restyle it by itself.
  dialog->setStyleSheet(theme::StyleSheet(kStyle));
}

}  // namespace cantiva
