#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace cantiva {

class AISinger;

// A pop-up card that introduces one singer: name, style tags, introduction, portrait, a
// button that asks to play or stop the audition and one that opens the artist page. It closes
// on a click outside and deletes itself; a card that still plays asks to stop on the way.
class SingerIntroWidget : public QWidget {
  Q_OBJECT

 public:
  SingerIntroWidget(std::shared_ptr<AISinger> singer, QWidget* parent);
  ~SingerIntroWidget() override;

  void SetName(const QString& name);
  void SetStyle(const QString& style);
  void SetDescribe(const QString& describe);
  bool playing() const { return playing_; }

 signals:
  void SlSingerIntroPlay();
  void SlSingerIntroStop();

 public slots:
  // The audition ended elsewhere: shows the stop image again, reports nothing.
  void StStop();
  void JumpMainPage();
  void PlayButtonClicked();

 private:
  void BuildForm();

  QString artist_url_;
  bool playing_ = false;
  QLabel* name_;
  QLabel* style_;
  QLabel* describe_;
  QPushButton* play_button_;
  QPushButton* head_img_btn_;
  QPushButton* jump_button_;
};

}  // namespace cantiva
