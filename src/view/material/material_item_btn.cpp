/*
 * Runs a row's button through four states and draws each. SetData starts a background check that
 * can lead to Ready; a click then downloads the files or asks through PlayStatus for the audition
 * to start or stop. The button does not enter Playing by itself but waits for SetPlayStatus. It
 * shares digests_ with its download, so files that have just arrived are known to
 * CheckMaterialExist without another read.
 */
#include "view/material/material_item_btn.h"

#include <QMouseEvent>
#include <QPainter>

#include "models/network/material_data.h"
#include "view/common/theme/material_theme.h"
#include "view/common/toast/cv_toast.h"
#include "view/material/material_download.h"

namespace cantiva {

namespace {

namespace metrics = theme::material;

constexpr char kDownloadFailed[] = "下载资源失败";
// QPainter measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
constexpr int kArcUnitsPerDegree = 16;
constexpr int kTopAngle = 90;

using Lines = std::initializer_list<QLineF>;

void DrawMark(QPainter& painter, QRgb colour, Lines lines) {
  painter.setPen(QPen(QColor(colour), metrics::kMarkPen));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(metrics::kRing);
  for (const QLineF& line : lines) painter.drawLine(line);
}

}  // namespace

// The download borrows digests_. As a child object it is deleted after the button's members are
// gone, so its destructor must not touch them.
MaterialItemBtn::MaterialItemBtn(QWidget* parent)
    : QWidget(parent), download_(new MaterialDownload(&digests_, this)) {
  setFixedSize(metrics::kButtonSize);
  connect(download_, &MaterialDownload::ProgressChanged, this, [this](int angle) {
    angle_ = angle;
    update();
  });
  connect(download_, &MaterialDownload::Finished, this, [this] { SetStatus(Ready); });
  connect(download_, &MaterialDownload::Failed, this, &MaterialItemBtn::OnDownloadFailed);
}

QSize MaterialItemBtn::sizeHint() const { return metrics::kButtonSize; }

void MaterialItemBtn::SetData(const std::shared_ptr<MaterialData>& record) {
  record_ = record;
  QStringList paths;
  for (const auto& required : material_files::RequiredFiles(*record)) paths << required.first;
  HashOnPool(this, paths, [this](const QHash<QString, FileStamp>& stamps) {
    digests_.Remember(stamps);
    // A click may have started a download while the pool was hashing, so the result changes only a
    // button still in NotDownloaded.
    if (status_ == NotDownloaded && digests_.IsPresent(*record_)) SetStatus(Ready);
  });
}

bool MaterialItemBtn::CheckMaterialExist(const std::shared_ptr<MaterialData>& record) {
  return record && digests_.IsPresent(*record);
}

void MaterialItemBtn::SetHover(bool hover) {
  hover_ = hover;
  update();
}

void MaterialItemBtn::SetPlayStatus(bool play) { SetStatus(play ? Playing : Ready); }

void MaterialItemBtn::SetStatus(MaterialItemStatus status) {
  status_ = status;
  update();
}

void MaterialItemBtn::mousePressEvent(QMouseEvent* event) {
  // The row selects itself and remembers the press; the action waits for the release.
  emit Pressed(event);
  // Accepted, so that the press does not go on to the row, where HandlePress would run a second
  // time.
  event->accept();
}

void MaterialItemBtn::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the button cancels the click.
  if (!rect().contains(event->position().toPoint()) || !record_) return;
  const QString audition = material_files::AuditionFile(*record_);
  switch (status_) {
    case Ready:
      emit PlayStatus(true, audition);
      break;
    case Playing:
      emit PlayStatus(false, audition);
      break;
    case Downloading:
      break;
    case NotDownloaded:
      StartDownload();
      break;
  }
}

void MaterialItemBtn::StartDownload() {
  angle_ = 0;
  // Set before Start, which can emit Failed at once; the other way round, Downloading would
  // overwrite the NotDownloaded that OnDownloadFailed sets.
  SetStatus(Downloading);
  download_->Start(*record_);
}

void MaterialItemBtn::OnDownloadFailed() {
  angle_ = 0;
  CvToast::instance()->showTips(ToastMsg::TOAST_INFO, tr(kDownloadFailed));
  SetStatus(NotDownloaded);
}

void MaterialItemBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (status_) {
    case Downloading:
      painter.setPen(QPen(QColor(metrics::kIdleMark), metrics::kRingPen));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(metrics::kRing);
      painter.setPen(QPen(QColor(metrics::kAccent), metrics::kArcPen));
      // The arc starts at the top and its negative span runs clockwise: an angle of 90 gives a
      // start of 1440 and a span of -1440, the quarter down to three o'clock.
      painter.drawArc(metrics::kArc, kTopAngle * kArcUnitsPerDegree, -angle_ * kArcUnitsPerDegree);
      break;
    case NotDownloaded:
      // An arrow pointing down: a shaft from (8, 5) to (8, 11) and two strokes that meet at its
      // lower end.
      DrawMark(painter, hover_ ? metrics::kAccent : metrics::kIdleMark,
               {{8, 5, 8, 11}, {5, 8, 8, 11}, {11, 8, 8, 11}});
      break;
    case Playing:
      DrawMark(painter, metrics::kAccent, {{6, 6, 6, 10}, {10, 6, 10, 10}});
      break;
    case Ready:
      // A triangle pointing right, with corners at (6, 5), (6, 11) and (11, 8).
      DrawMark(painter, metrics::kAccent, {{6, 5, 6, 11}, {6, 5, 11, 8}, {6, 11, 11, 8}});
      break;
  }
}

}  // namespace cantiva
