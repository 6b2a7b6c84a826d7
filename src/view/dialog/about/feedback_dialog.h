#pragma once

#include <QDialog>

class QLabel;

namespace cantiva {

// Points the user to the music platform's customer service: a left press on "联系我们" opens
// its page in the browser; the dialog stays open. Deleted when closed.
class FeedbackDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FeedbackDialog(QWidget* parent = nullptr);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* link_label_;
};

}  // namespace cantiva
