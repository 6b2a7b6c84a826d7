#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class QPushButton;

namespace cantiva {

class TrackSingerList;
class TrackState;

// The left column of the track page: a top bar with the add-track button and the lane-area
// toggle, a line, and the list of track heads below. The toggle mirrors the stored choice
// and every click of it, whoever makes it, stores the new state and opens or closes the
// lanes.
class TrackSingerWidget : public QWidget {
  Q_OBJECT

 public:
  TrackSingerWidget(TrackState* state, QWidget* parent);

  // Clicks the lane-area toggle as a user would.
  void ClickControlAreaBtn();
  // The buttons' places within the top bar.
  QRect AddTrackPosition() const;
  QRect ControlBtnPosition() const;

  QPushButton* add_button() const { return add_singer_; }
  QPushButton* control_area_button() const { return control_area_btn_; }
  TrackSingerList* singer_list() const { return singer_list_; }

 signals:
  void OpenControlArea(bool open);
  void tracksModified(QList<int> tracks);

 private slots:
  void on_add_singer__clicked();
  void on_control_area_btn_clicked(bool checked);

 private:
  void SetUpForm();
  void ForceOpenControlArea();

  TrackState* state_;
  QWidget* bar_ = nullptr;
  QPushButton* add_singer_ = nullptr;
  QPushButton* control_area_btn_ = nullptr;
  TrackSingerList* singer_list_ = nullptr;
};

}  // namespace cantiva
