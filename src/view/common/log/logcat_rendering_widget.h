#pragma once

#include <QString>
#include <QWidget>

class QTextEdit;

namespace cantiva {

// A plain diagnostic window that shows the rendering pipeline's log lines as they are
// written, newest in sight; the old text goes once it grows past 4096 characters. Its text
// area takes plain text only; it is a rich-text editor underneath because only that layout
// sets lines at a fixed height (40 px, 20 px below each line).
class LogcatRenderingWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxKeptCharacters = 4096;

  explicit LogcatRenderingWidget(QWidget* parent = nullptr);

  // Starts receiving the rendering log lines; call once after construction.
  void InitView();

  QTextEdit* text_area() const { return logcat_et_; }

 public slots:
  void SlReceiveRenderingLog(const QString& text);

 private:
  // Set on every line, also after the text was cleared.
  void ApplyLineSpacing();

  QTextEdit* logcat_et_ = nullptr;
};

}  // namespace cantiva
