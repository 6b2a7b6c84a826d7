/*
 * Shows a small popup that follows an audio export and lets the user cancel it. Reports come in
 * through updateState and updateProgress, which set the icon and text and bring the popup up when
 * it is hidden. A cancel hides it and sets cancel_requested_, which holds back late reports of the
 * cancelled export until a new one announces itself with EXPORT_PREPARING. Closing the popup with
 * its button merely hides it and leaves the export running.
 */
#include "view/dialog/export/export_audio_progress_dialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "audio/context_bridge.h"
#include "models/hub/model_provider.h"
#include "models/rendering/work_rendering_event.h"
#include "models/rendering/work_rendering_keys.h"
#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr int kPanelHeight = 40;
constexpr QSize kIconSize{20, 20};
constexpr QSize kCloseSize{20, 20};
constexpr int kPanelMargin = 12;
constexpr int kPanelSpacing = 10;
constexpr char kCloseIcon[] = ":/img/tips/close";
// The interrupt code of a cancel by the user.
constexpr int kUserInterruptCode = 1;
// Where the popup sits on the primary screen: centred across, at three quarters down.
constexpr double kScreenX = 0.5;
constexpr double kScreenY = 0.75;

struct StateLook {
  const char* icon;
  QString text;
};

// The percentage matters only while exporting: 45 gives "正在导出（45%）". The other states ignore it.
StateLook LookOf(EXPORT_AUDIO_TYPE state, int percent) {
  switch (state) {
    case EXPORT_PREPARING:
      return {":/img/tips/export_audio1", QStringLiteral("正在准备导出......")};
    case EXPORT_EXPORTING:
      return {":/img/tips/export_audio2", QObject::tr("正在导出（%1%）").arg(percent)};
    case EXPORT_FAILED:
      return {":/img/tips/export_audio3", QObject::tr("导出失败，请重新尝试")};
    case EXPORT_FINISHED:
      return {":/img/tips/export_audio4", QStringLiteral("导出完成")};
  }
  // Reached for a value outside the four states. updateState then keeps the previous icon and
  // shows an empty text.
  return {nullptr, QString()};
}

}  // namespace

ExportAudioProgressDialog::ExportAudioProgressDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ExportAudioProgressDialog");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(this);
  panel->setObjectName("progress_panel");
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setFixedHeight(kPanelHeight);
  outer->addWidget(panel);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(kPanelMargin, 0, kPanelMargin, 0);
  row->setSpacing(kPanelSpacing);
  tips_icon_label_ = new QLabel(panel);
  tips_icon_label_->setObjectName("tips_icon_label");
  tips_icon_label_->setFixedSize(kIconSize);
  tips_icon_label_->setScaledContents(true);
  tips_content_label_ = new QLabel(panel);
  tips_content_label_->setObjectName("tips_content_label");
  shut_down_label_ = new QLabel(tr("取消"), panel);
  shut_down_label_->setObjectName("shut_down_label");
  shut_down_label_->setCursor(Qt::PointingHandCursor);
  // QLabel has no clicked signal, so presses on the cancel label are caught in eventFilter.
  shut_down_label_->installEventFilter(this);
  close_bt_ = new QPushButton(panel);
  close_bt_->setObjectName("close_bt");
  close_bt_->setFixedSize(kCloseSize);
  close_bt_->setIcon(QIcon(kCloseIcon));
  close_bt_->setIconSize(kCloseSize);
  // Keeps Enter from pressing the close button, as it would an auto-default button in a dialog.
  close_bt_->setAutoDefault(false);
  row->addWidget(tips_icon_label_);
  row->addWidget(tips_content_label_, 1);
  row->addWidget(shut_down_label_);
  row->addWidget(close_bt_);
  setStyleSheet(theme::StyleSheet("export_audio"));
  image_.setDevicePixelRatio(devicePixelRatioF());

  // Hiding is not closing, so WA_DeleteOnClose does not apply and the same popup can be shown
  // again.
  connect(close_bt_, &QPushButton::clicked, this, [this] { setVisible(false); });
}

ExportAudioProgressDialog::~ExportAudioProgressDialog() { destroying_ = true; }

void ExportAudioProgressDialog::updateState(const EXPORT_AUDIO_TYPE& state) {
  // After a cancel, the failed or finished report of the old export is swallowed here.
  // EXPORT_PREPARING means a new export: it clears the flag and brings back the cancel label.
  if (cancel_requested_) {
    if (state != EXPORT_PREPARING) {
      hide();
      return;
    }
    cancel_requested_ = false;
    shut_down_label_->show();
  } else {
    // A finished export has nothing left to cancel.
    shut_down_label_->setVisible(state != EXPORT_FINISHED);
  }
  const StateLook look = LookOf(state, percent_);
  if (look.icon) {
    const qreal ratio = image_.devicePixelRatio();
    image_.load(QString::fromLatin1(look.icon));
    image_.setDevicePixelRatio(ratio);
  }
  tips_content_label_->setText(look.text);
  tips_icon_label_->setPixmap(QPixmap::fromImage(image_));
  if (isHidden()) show();
  MoveToScreenPlace();
}

void ExportAudioProgressDialog::updateProgress(int percent) {
  if (destroying_) return;
  percent_ = percent;
  // Progress implies the exporting state, so the text is set without waiting for updateState; the
  // icon stays as it is.
  tips_content_label_->setText(LookOf(EXPORT_EXPORTING, percent_).text);
  // A popup hidden by its close button comes back with the next progress report; one hidden by a
  // cancel does not.
  if (isHidden() && !cancel_requested_) show();
}

void ExportAudioProgressDialog::handleShutdown() {
  // Set before anything is sent, so that a report raised during the calls below already counts as
  // late.
  cancel_requested_ = true;
  WorkRenderingRequestEvent interrupt(WorkRenderingRequestEvent::Shutdown);
  interrupt.PutParameter(rendering_keys::kErrorCode, kUserInterruptCode);
  emit ModelProvider::instance()->SnReqRenderingByWorkRendering(interrupt);
  ContextBridge::cancelExport();
  hide();
  // Emitted last, when both stop requests are out and the popup is hidden.
  emit ShutdownRequested();
}

bool ExportAudioProgressDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != shut_down_label_) return QDialog::eventFilter(watched, event);
  // Acts on the press, not the release. Returning true ends the event here; other events of the
  // label go on to it unchanged.
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    handleShutdown();
    return true;
  }
  return false;
}

void ExportAudioProgressDialog::MoveToScreenPlace() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // QRect::right() is left + width - 1, hence the + 1; the same holds for the height.
  const int width = area.right() - area.left() + 1;
  const int height = area.bottom() - area.top() + 1;
  const QSize hint = sizeHint();
  // Subtracting half the hint puts the popup's centre on the chosen point. For a 1440 by 900 area
  // starting at 0,0 and a hint of 300 by 40 this gives x = 720 - 150 = 570 and y = 675 - 20 = 655.
  // kScreenX also serves as the half of the width, so changing it moves the anchor within the
  // popup too.
  move(static_cast<int>(width * kScreenX - hint.width() * kScreenX),
       static_cast<int>(height * kScreenY - hint.height() * 0.5));
}

}  // namespace cantiva
