// The widgets of the update dialog.
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "view/dialog/common/closable_title.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/update/update_version_dialog.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 360};
constexpr QSize kCloseIconSize{20, 20};
// The panel and the progress row have fixed heights, 248 + 22 = 270 of the dialog's 360. The title
// strip and the buttons share the other 90, so a taller panel squeezes them.
constexpr int kPanelHeight = 248;
// Left and right margins leave 360 - 38 - 42 = 280 for the text, and top and bottom leave 248 - 30
// - 8 = 210 for head, separator and notes.
constexpr QMargins kPanelMargins{38, 30, 42, 8};
constexpr int kHeadHeight = 48;
constexpr QSize kLogoSize{48, 48};
constexpr QSize kNameSize{120, 12};
constexpr int kHeadSpacing = 12;
constexpr int kProgressRowHeight = 22;
constexpr QMargins kProgressRowMargins{21, 2, 21, 0};
constexpr int kProgressBarHeight = 4;
constexpr QMargins kButtonRowMargins{0, 0, 20, 0};
constexpr int kUpdateButtonHeight = 22;
constexpr int kUpdateButtonMaxWidth = 1080;
constexpr char kLogo[] = ":/img/home/cantiva_logo";
constexpr char kName[] = ":/img/home/app_name_logo_small";

// Decodes the image at device pixels and then tags it with the screen's ratio: at 1.5 it is read
// as 72 x 72 and drawn as 48 x 48. Without the tag the label would show an oversized, cropped
// logo. An unreadable image leaves the label empty, still at its fixed size.
QLabel* Logo(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(kLogoSize);
  QImageReader reader{QString(kLogo)};
  reader.setScaledSize(kLogoSize * parent->devicePixelRatioF());
  QPixmap logo = QPixmap::fromImage(reader.read());
  logo.setDevicePixelRatio(parent->devicePixelRatioF());
  label->setPixmap(logo);
  return label;
}

QLabel* ProductName(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(kNameSize);
  label->setPixmap(QIcon(QLatin1String(kName)).pixmap(kNameSize, parent->devicePixelRatioF()));
  return label;
}

// Plain text is forced because QLabel otherwise guesses the format, and version notes that contain
// markup would be rendered instead of shown as written.
QLabel* Text(const QString& text, const char* object_name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(object_name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QWidget* Head(QWidget* parent) {
  auto* head = new QWidget(parent);
  head->setFixedHeight(kHeadHeight);
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kHeadSpacing);
  row->addWidget(Logo(head));
  auto* names = new QVBoxLayout();
  names->addWidget(ProductName(head));
  // A free function has no tr(), so the context is spelled out. Translations are looked up under
  // exactly this context and source text.
  names->addWidget(Text(QCoreApplication::translate("UpdateVersionDialog", "当前版本：") +
                            QCoreApplication::applicationVersion(),
                        "current_version_label", head));
  row->addLayout(names);
  row->addStretch();
  return head;
}

QScrollArea* Notes(const AppVersionInfo& info, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setObjectName("notes_area");
  // The content follows the viewport's width, so with the horizontal bar off and word wrap on,
  // long notes grow downwards only.
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(area);
  content->setObjectName("notes_content");
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(
      Text(QCoreApplication::translate("UpdateVersionDialog", "更新版本：") + info.getName(),
           "version_name_label", content));
  auto* notes = Text(info.getContent(), "notes_label", content);
  notes->setWordWrap(true);
  column->addWidget(notes);
  // Takes up the spare height, so short notes stay at the top.
  column->addStretch();
  // The scroll area takes ownership here. Qt wants the content's layout installed before this
  // call, otherwise the content may stay invisible.
  area->setWidget(content);
  return area;
}

}  // namespace

// Assigns the widget pointers, which have no initial values, so it must run before anything that
// uses them. Notes() reads info_ once, so info_ must be set by then too.
void UpdateVersionDialog::BuildForm() {
  setObjectName("UpdateVersionDialog");
  setWindowFlags(windowFlags() | Qt::Tool);
  dialog_parts::MakeFramelessTranslucent(this);
  setFixedSize(kDialogSize);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  const closable_title::Strip title = closable_title::Make(this, tr("版本更新"), kCloseIconSize);
  close_button_ = title.close;
  // Closing goes through reject(), as the Escape key does, and not through onIgnore().
  connect(close_button_, &QPushButton::clicked, this, &QDialog::reject);
  outer->addWidget(title.strip);

  auto* body = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "update_body", this);
  outer->addWidget(body);
  auto* body_column = new QVBoxLayout(body);
  body_column->setContentsMargins(0, 0, 0, 0);
  body_column->setSpacing(0);
  auto* panel = new QWidget(body);
  panel->setFixedHeight(kPanelHeight);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(kPanelMargins);
  column->addWidget(Head(panel));
  auto* separator = new QFrame(panel);
  separator->setObjectName("update_separator");
  separator->setFrameShape(QFrame::HLine);
  column->addWidget(separator);
  // The stretch gives the notes all the panel height that head and separator leave over.
  column->addWidget(Notes(info_, panel), 1);
  body_column->addWidget(panel);

  // Bar and text share one parent, so both can be shown or hidden together.
  progress_row_ = new QWidget(body);
  progress_row_->setFixedHeight(kProgressRowHeight);
  auto* progress = new QHBoxLayout(progress_row_);
  progress->setContentsMargins(kProgressRowMargins);
  progress_bar_ = new QProgressBar(progress_row_);
  progress_bar_->setObjectName("progress_bar");
  progress_bar_->setFixedHeight(kProgressBarHeight);
  progress_bar_->setTextVisible(false);
  // A new QProgressBar holds a value below its minimum; 0 gives it a defined start.
  progress_bar_->setValue(0);
  progress->addWidget(progress_bar_, 1);
  progress_label_ = Text(QStringLiteral("0 MB / 0 MB"), "progress_label", progress_row_);
  progress->addWidget(progress_label_);
  body_column->addWidget(progress_row_);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(kButtonRowMargins);
  buttons->addStretch();
  ignore_button_ =
      dialog_parts::MakeButton(tr("忽略"), dialog_parts::ButtonKind::kOther, "ignore_button", body);
  update_button_ = dialog_parts::MakeButton(tr("立即更新"), dialog_parts::ButtonKind::kConfirm,
                                            "update_button", body);
  // Set after MakeButton so that these limits win. Between 0 and 1080 the layout decides the
  // width, while the height stays fixed.
  update_button_->setMinimumWidth(0);
  update_button_->setMaximumWidth(kUpdateButtonMaxWidth);
  update_button_->setFixedHeight(kUpdateButtonHeight);
  cancel_button_ =
      dialog_parts::MakeButton(tr("取消"), dialog_parts::ButtonKind::kOther, "cancel_button", body);
  buttons->addWidget(ignore_button_);
  buttons->addWidget(update_button_);
  buttons->addWidget(cancel_button_);
  // Equal stretches above and below the row centre it in the remaining height.
  body_column->addStretch();
  body_column->addLayout(buttons);
  body_column->addStretch();
  connect(ignore_button_, &QPushButton::clicked, this, &UpdateVersionDialog::onIgnore);
  connect(update_button_, &QPushButton::clicked, this, &UpdateVersionDialog::onPost);
  connect(cancel_button_, &QPushButton::clicked, this, &UpdateVersionDialog::onCancel);

  // Runs last, when all widgets and their object names exist.
  closable_title::ApplyStyle(this);
}

}  // namespace cantiva
