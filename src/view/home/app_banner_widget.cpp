/*
 * Shows application events as a rotating picture with indicators, and fetches their project
 * archives meanwhile. A timer tick or a new event list moves the current index, and the index then
 * selects both the highlighted label and the picture, so labels and events must stay in the same
 * order and number. Each archive request is recorded by project name, and a download reply is
 * matched against that record before the archive is checked and unpacked. InitView must run before
 * events are set, because it creates the widgets they are shown in.
 */
#include "view/home/app_banner_widget.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "models/hub/model_provider.h"
#include "models/util/model_log.h"
#include "util/path_utils.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/theme/theme.h"
#include "view/home/banner_project.h"
#include "view/home/home_widget_presenter.h"

namespace cantiva {

namespace {

constexpr int kLayoutSpacing = 10;
// The indicator strip and the spacing above it, below the picture area.
constexpr int kKeepBelowPicture = 14;
constexpr int kIndicatorStripHeight = 4;
constexpr int kIndicatorSpacing = 6;
constexpr int kButtonBottomMargin = 30;
constexpr char kDotUnchecked[] = ":/img/tips/indicator1_uncheck";
constexpr char kDotChecked[] = ":/img/tips/indicator1_check";

}  // namespace

// The hub's signals are shared by all downloads, so both slots filter the replies themselves.
AppBannerWidget::AppBannerWidget(QWidget* parent) : QWidget(parent) {
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnRepDownloadFailByNet, this, &AppBannerWidget::downFail);
  connect(hub, &ModelProvider::SnRepDownloadSuccessByNet, this, &AppBannerWidget::downSuccess);
}

AppBannerWidget::~AppBannerWidget() {
  if (carouselTimer_ != nullptr) carouselTimer_->stop();
}

// The fixed sizes are taken from the widget's current size, so it must have its final size before
// this call.
void AppBannerWidget::InitView() {
  initWidget();
  initForm();
}

void AppBannerWidget::initWidget() {
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(kLayoutSpacing);
  layout->setContentsMargins(0, 0, 0, 0);
  const int picture_height = height() - kKeepBelowPicture;
  widgetBg_ = new QWidget(this);
  widgetBg_->setObjectName("widgetBg");
  widgetBg_->setAttribute(Qt::WA_StyledBackground);
  widgetBg_->setFixedSize(width(), picture_height);
  widgetBg_->setCursor(Qt::PointingHandCursor);
  // The picture area is a plain QWidget without a clicked signal, so its presses are caught in
  // eventFilter.
  widgetBg_->installEventFilter(this);
  layout->addWidget(widgetBg_);

  indicator_parent_widget_ = new QWidget(this);
  indicator_parent_widget_->setObjectName("indicator_parent_widget");
  indicator_parent_widget_->setFixedSize(width(), kIndicatorStripHeight);
  auto* strip = new QHBoxLayout(indicator_parent_widget_);
  strip->setSpacing(kIndicatorSpacing);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setAlignment(Qt::AlignCenter);
  layout->addWidget(indicator_parent_widget_);

  auto* picture_layout = new QVBoxLayout(widgetBg_);
  picture_layout->setSpacing(0);
  picture_layout->setAlignment(Qt::AlignBottom);
  // The left margin centres the button: an area 290 wide gives (290 - 130) / 2 = 80.
  picture_layout->setContentsMargins((widgetBg_->width() - kButtonSize.width()) / 2, 0, 0,
                                     kButtonBottomMargin);
  detail_button_ = new QPushButton(QString::fromUtf8("点此了解详情 >>"), widgetBg_);
  detail_button_->setObjectName("detail_button");
  detail_button_->setFixedSize(kButtonSize);
  detail_button_->setStyleSheet(theme::StyleSheet("home_banner_button"));
  picture_layout->addWidget(detail_button_);
  connect(detail_button_, &QPushButton::clicked, this, &AppBannerWidget::EmitClick);
}

// Resets interval, indicator size and style to their defaults, so values set before InitView are
// lost.
void AppBannerWidget::initForm() {
  interval_ = kInterval;
  bannerFixedSize_ = kIndicatorSize;
  bannerStyle_ = ImageDot;
  currentIndex_ = 0;
  carouselTimer_ = UiClock::instance()->CreateTimer(this);
  // qOverload<> picks the overload without arguments, the one that advances.
  connect(carouselTimer_, &UiTimer::timeout, this, qOverload<>(&AppBannerWidget::changedAds));
  carouselTimer_->start(interval_);
}

void AppBannerWidget::changedAds() {
  if (events_.isEmpty()) return;
  // Wraps at the end: three events run 0, 1, 2, 0, and a single event stays at 0.
  currentIndex_ = currentIndex_ + 1 < events_.size() ? currentIndex_ + 1 : 0;
  changedAds(indicatorLabels_.value(currentIndex_));
}

// Shows the event that belongs to the given label. A null or unknown label is not found in the
// list and changes nothing.
void AppBannerWidget::changedAds(QLabel* lab) {
  const qsizetype index = indicatorLabels_.indexOf(lab);
  if (index < 0) return;
  // A single indicator is left unstyled: there is nothing to tell apart.
  if (events_.size() > 1) {
    // Resetting every label first means the previous one need not be remembered.
    for (QLabel* label : indicatorLabels_) label->setStyleSheet(IndicatorStyle(false));
    lab->setStyleSheet(IndicatorStyle(true));
  }
  currentIndex_ = static_cast<int>(index);
  ShowPicture(events_.value(currentIndex_));
}

// The file is looked up each time the event's turn comes, so a picture that finishes downloading
// later appears on a later round.
void AppBannerWidget::ShowPicture(const AppEventInfo& event) {
  const QString picture = BannerImageLocalPath(event.getImage());
  if (!picture.isEmpty() && QFile::exists(picture)) {
    widgetBg_->setStyleSheet(theme::StyleSheet("home_banner_picture", {{"icon", picture}}));
  } else {
    widgetBg_->setStyleSheet(theme::StyleSheet("home_banner_no_picture"));
  }
}

QString AppBannerWidget::IndicatorStyle(bool shown) const {
  switch (bannerStyle_) {
    case ColorBar:
      return theme::StyleSheet("home_banner_bar",
                               {{"colour", shown ? theme::kBannerBarShown : theme::kBannerBar}});
    case Number:
      return theme::StyleSheet("home_banner_number", {{"colour", shown ? theme::kBannerNumberShown
                                                                       : theme::kBannerNumber}});
    case ImageDot:
      return theme::StyleSheet("home_banner_dot", {{"icon", shown ? kDotChecked : kDotUnchecked}});
  }
  return {};
}

// Replaces the events and rebuilds one indicator per event in the same order, as changedAds uses a
// label's position as the event's index.
void AppBannerWidget::setAppEvents(const QList<AppEventInfo>& events) {
  events_ = events;
  // Deleting a label also takes it out of the strip's layout.
  qDeleteAll(indicatorLabels_);
  indicatorLabels_.clear();
  auto* strip = indicator_parent_widget_->layout();
  for (qsizetype i = 0; i < events_.size(); ++i) {
    auto* label = new QLabel(indicator_parent_widget_);
    label->setFixedSize(bannerFixedSize_);
    label->setAlignment(Qt::AlignCenter);
    // Numbers shown to the user count from 1.
    if (bannerStyle_ == Number) label->setText(QString::number(i + 1));
    strip->addWidget(label);
    indicatorLabels_.append(label);
    startDown(events_[i]);
  }
  // Advances as a tick would: with several events the second is the first one shown.
  if (!events_.isEmpty()) {
    currentIndex_ = 0;
    changedAds();
  }
}

// Requests an event's project archive unless a copy with the right checksum is already on disk.
// Events without an archive address are skipped.
void AppBannerWidget::startDown(const AppEventInfo& event) {
  if (event.getMelaUri().isEmpty()) return;
  const QString name = banner_project::SafeName(event);
  if (name.isEmpty()) {
    MODEL_LOG(WARNING, LOG_CAT_WORK) << "banner project name refused: " << event.getMelaName();
    return;
  }
  const QString archive = banner_project::ArchivePath(name);
  if (QFile::exists(archive)) {
    // Downloaded and unpacked at an earlier start.
    if (!event.getMelaMd5().isEmpty() && PathUtils::GetFileMd5(archive) == event.getMelaMd5()) {
      return;
    }
    QFile::remove(archive);
  }
  // Recorded before the request goes out, so that even a reply arriving during the emit is
  // recognised. A second request under the same name replaces the entry, and a reply for the
  // earlier address is then ignored.
  started_downloads_.insert(name, {event.getMelaUri(), event.getMelaMd5()});
  // The name travels as the last argument and is looked up as hash_id in downSuccess.
  emit ModelProvider::instance()->SnReqDownloadFileByNet(
      event.getMelaUri(), archive, NetworkProvider::DOWNLOAD_BANNER_PROJECT, name);
}

void AppBannerWidget::downSuccess(const QString& url, const QString& /*file*/,
                                  const NetworkProvider::DOWNLOAD_TYPE& type,
                                  const QString& hash_id) {
  // Every banner hears every download reply: only the archives this one asked for count.
  if (type != NetworkProvider::DOWNLOAD_BANNER_PROJECT) return;
  const auto started = started_downloads_.constFind(hash_id);
  if (started == started_downloads_.cend() || started->url != url) return;
  // Copied first, because erasing the entry invalidates the iterator. With the entry gone, a
  // repeated reply is ignored.
  const QString md5 = started->md5;
  started_downloads_.erase(started);
  const QString refused = banner_project::AcceptDownloadedArchive(hash_id, md5);
  if (!refused.isEmpty()) {
    MODEL_LOG(WARNING, LOG_CAT_WORK)
        << "banner project " << hash_id << " not unpacked: " << refused;
  }
}

void AppBannerWidget::downFail(const QString& url, const QString& /*err_msg*/,
                               const NetworkProvider::DOWNLOAD_TYPE& type,
                               const QString& /*hash_id*/) {
  // A refused picture download leaves what it had written, an empty file at least, which
  // would pass for the cached picture at every later start: it goes, so that the area stays
  // empty and the next start asks again.
  if (type != NetworkProvider::DOWNLOAD_BANNER_IMAGE) return;
  // The signal reaches every listener, so the file is removed only when one of the current events
  // uses that picture address.
  const bool ours =
      std::any_of(events_.cbegin(), events_.cend(),
                  [&url](const AppEventInfo& event) { return event.getImage() == url; });
  const QString picture = BannerImageLocalPath(url);
  if (ours && !picture.isEmpty()) QFile::remove(picture);
}

void AppBannerWidget::setInterval(int interval) {
  if (interval == interval_) return;
  interval_ = interval;
  // Starting an active timer again applies the new interval at once and begins a full period; a
  // stopped timer stays stopped.
  if (carouselTimer_ != nullptr && carouselTimer_->isActive()) carouselTimer_->start(interval_);
}

void AppBannerWidget::setBannerFixedSize(const QSize& bannerFixedSize) {
  if (bannerFixedSize == bannerFixedSize_) return;
  bannerFixedSize_ = bannerFixedSize;
  // Existing labels are resized here; later ones take the stored size in setAppEvents.
  for (QLabel* label : indicatorLabels_) label->setFixedSize(bannerFixedSize_);
}

void AppBannerWidget::setBannerStyle(const BannerStyle& bannerStyle) {
  if (bannerStyle == bannerStyle_) return;
  bannerStyle_ = bannerStyle;
  if (bannerStyle_ == Number) return;
  // Removes the numbers left by the Number style. The new style sheet is applied at the next
  // changedAds.
  for (QLabel* label : indicatorLabels_) label->clear();
}

// Handles presses on the picture; the button on top of it reports through its own clicked signal,
// and both end in EmitClick.
bool AppBannerWidget::eventFilter(QObject* watched, QEvent* event) {
  // The press is reported and not consumed.
  if (watched == widgetBg_ && event->type() == QEvent::MouseButtonPress) EmitClick();
  return QWidget::eventFilter(watched, event);
}

// Without events there is nothing to report, so the click is dropped.
void AppBannerWidget::EmitClick() {
  if (events_.isEmpty()) return;
  emit SnAppBannerClick(events_.value(currentIndex_));
}

}  // namespace cantiva
