#pragma once

#include <QFontMetrics>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include "view/common/toast/toast_msg.h"

class QFrame;
class QLabel;
class QPropertyAnimation;
class QPushButton;

namespace cantiva {

class UiTimer;

// The one toast of the process: a small frameless window near the bottom of the current
// main window that shows a message with its level's icon, fades in, stays for a time that
// grows with the text's length, fades out and then shows the next queued message. A message
// whose text is already queued or on screen is dropped. User-interface thread only.
class CvToast : public QWidget {
  Q_OBJECT

 public:
  // How long a message stays on screen (fades excluded), by its length in UTF-16 units.
  static constexpr int kShortTextMaxLength = 9;
  static constexpr int kMediumTextMaxLength = 19;
  static constexpr int kShortDisplayMs = 1500;
  static constexpr int kMediumDisplayMs = 2250;
  static constexpr int kLongDisplayMs = 3000;
  static constexpr int kFadeMs = 200;
  static constexpr int kMaxTextWidth = 480;

  static CvToast* instance();

  CvToast();
  ~CvToast() override;

  // Shows the message now, or queues it while another one shows. An empty text is ignored.
  void showTips(ToastMsg::TOAST_LEVEL level, const QString& text);
  // Ends all display at shut-down: running fades stop where they are and the toast closes.
  void release();

  // The display time of a text as shown.
  static int DisplayMs(const QString& shown_text);

 signals:
  void releaseAnim();

 public slots:
  // Starts the fade-out of the message on screen.
  void dismiss();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildForm();
  void updateUI(ToastMsg::TOAST_LEVEL level, const QString& text);
  void showAnim();
  void loopEvent();
  void OnCloseClicked();
  QPropertyAnimation* StartFade(qreal from, qreal to);
  QPixmap PixmapOfLevel(ToastMsg::TOAST_LEVEL level) const;

  QFrame* frame_ = nullptr;
  QLabel* tips_img_ = nullptr;
  QLabel* content_text_ = nullptr;
  QPushButton* close_bt_ = nullptr;
  UiTimer* display_timer_ = nullptr;
  QList<ToastMsg> queue_;
  QPixmap info_pixmap_;
  QPixmap right_pixmap_;
  QPixmap error_pixmap_;
  QFontMetrics text_metrics_;
  bool busy_ = false;
};

}  // namespace cantiva
