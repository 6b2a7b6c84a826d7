#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace cantiva {

// A plain diagnostic window that shows the rendering pipeline's log lines as they are
// written, newest in sight; the old text goes once it grows past 4096 characters.
class LogcatRenderingWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxKeptCharacters = 4096;

  explicit LogcatRenderingWidget(QWidget* parent = nullptr);

  // Starts receiving the rendering log lines; call once after construction.
  void InitView();

  QPlainTextEdit* text_area() const { return logcat_et_; }

 public slots:
  void SlReceiveRenderingLog(const QString& text);

 private:
  QPlainTextEdit* logcat_et_ = nullptr;
};

}  // namespace cantiva
