#pragma once

#include <QHash>
#include <QList>
#include <QSize>
#include <QWidget>

#include "models/network/network_provider.h"
#include "models/update/app_event_info.h"

class QLabel;
class QPushButton;

namespace cantiva {

class UiTimer;

// The carousel of application events in the home window's left column: one event's picture
// at a time with a strip of indicators below, advancing every |interval| ms. It downloads and
// unpacks the events' project archives in the background and reports a click on the picture
// or its learn-more button with the shown event; the home window decides what a click does.
// The pictures themselves are downloaded by the home page's presenter; a refused one leaves
// no file behind.
class AppBannerWidget : public QWidget {
  Q_OBJECT

 public:
  enum BannerStyle : int { ColorBar = 0, Number = 1, ImageDot = 2 };

  static constexpr int kInterval = 3000;
  static constexpr QSize kIndicatorSize{4, 4};
  static constexpr QSize kButtonSize{130, 29};

  explicit AppBannerWidget(QWidget* parent = nullptr);
  ~AppBannerWidget() override;

  void InitView();

  int getInterval() const { return interval_; }
  QSize getBannerFixedSize() const { return bannerFixedSize_; }
  BannerStyle getBannerStyle() const { return bannerStyle_; }
  int currentIndex() const { return currentIndex_; }
  const QList<QLabel*>& indicatorLabels() const { return indicatorLabels_; }

 signals:
  void SnAppBannerClick(const AppEventInfo& info);

 public slots:
  void initWidget();
  void initForm();
  void changedAds();
  void changedAds(QLabel* lab);
  void downSuccess(const QString& url, const QString& file,
                   const NetworkProvider::DOWNLOAD_TYPE& type, const QString& hash_id);
  void downFail(const QString& url, const QString& err_msg,
                const NetworkProvider::DOWNLOAD_TYPE& type, const QString& hash_id);
  void startDown(const AppEventInfo& event);
  void setInterval(int interval);
  void setBannerFixedSize(const QSize& bannerFixedSize);
  void setBannerStyle(const BannerStyle& bannerStyle);
  void setAppEvents(const QList<AppEventInfo>& events);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The indicator's style sheet in the current style, at rest or for the shown event.
  QString IndicatorStyle(bool shown) const;
  void ShowPicture(const AppEventInfo& event);
  void EmitClick();

  QList<AppEventInfo> events_;
  int currentIndex_ = 0;
  UiTimer* carouselTimer_ = nullptr;
  QList<QLabel*> indicatorLabels_;
  QWidget* widgetBg_ = nullptr;
  QWidget* indicator_parent_widget_ = nullptr;
  QPushButton* detail_button_ = nullptr;
  int interval_ = kInterval;
  QSize bannerFixedSize_ = kIndicatorSize;
  BannerStyle bannerStyle_ = ImageDot;
  // The archive downloads this banner started: project name to archive address and MD5. Only
  // their replies are unpacked.
  struct StartedDownload {
    QString url;
    QString md5;
  };
  QHash<QString, StartedDownload> started_downloads_;
};

}  // namespace cantiva
