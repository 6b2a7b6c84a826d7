#pragma once

#include <QPointF>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;

namespace cantiva {

class AISinger;
class AvatarIcon;
class ItemSingerListBg;
class UiTimer;

// One row of the singer library: avatar, name, style tags, licence badge, audition box and
// favourite star. A click opens the singer's card shortly after the release, a double-click
// puts the singer on a new singing track, dragging carries the singer id to a track head.
class ItemSingerListWidget : public QWidget {
  Q_OBJECT

 public:
  ItemSingerListWidget(const std::shared_ptr<AISinger>& singer, QWidget* parent);

  void InitView();
  void UpdateHeadImage();
  void UpdateTrackImage();
  const std::shared_ptr<AISinger>& GetSinger() const { return singer_; }
  // Ends this row's audition: unchecks the play box and tells an open card.
  void PlayFinish();
  bool IsAuditionChecked() const;

 signals:
  void SnSingerItemCollectStateChange(const QString& singer_id);
  void PlayStatus(ItemSingerListWidget* row, bool play);
  void SlPlayFinished();

 public slots:
  void OnStarBoxStateChanged(int state);
  void OnAuditionChanged(int state);
  void ShowSingerIntroDialog();

 protected:
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void BuildForm();
  void InitLicence();
  void InitCollectionBox();
  void StartDrag(const QPoint& at);
  void PlaceCard(QWidget* card) const;

  std::shared_ptr<AISinger> singer_;
  QPointF press_position_;
  bool intro_pending_ = false;
  UiTimer* intro_timer_;
  ItemSingerListBg* background_;
  AvatarIcon* singer_image_;
  QLabel* singer_name_;
  QLabel* singer_styles_;
  QCheckBox* audition_box_;
  QCheckBox* star_box_;
  QWidget* license_;
  QLabel* license_img_;
};

}  // namespace cantiva
