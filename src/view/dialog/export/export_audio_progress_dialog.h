#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace cantiva {

// The states of an audio export the popup shows.
enum EXPORT_AUDIO_TYPE : int {
  EXPORT_PREPARING = 0,
  EXPORT_EXPORTING = 1,
  EXPORT_FAILED = 2,
  EXPORT_FINISHED = 3,
};

// The small popup that follows an audio export: preparing (synthesis still runs), exporting
// with its percentage, failed or finished. "取消" interrupts the rendering pipeline and the
// engine's export and hides the popup until the next preparing state; the close button only
// hides it until the next update. Frameless tool window, deleted when closed; driven by the
// export settings dialog. User-interface thread only.
class ExportAudioProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ExportAudioProgressDialog(QWidget* parent);
  ~ExportAudioProgressDialog() override;

  void updateState(const EXPORT_AUDIO_TYPE& state);
  void updateProgress(int percent);
  void handleShutdown();

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The user cancelled the export from the popup.
  void ShutdownRequested();

 private:
  void MoveToScreenPlace();

  QLabel* tips_icon_label_;
  QLabel* tips_content_label_;
  QLabel* shut_down_label_;
  QPushButton* close_bt_;
  QImage image_;
  int percent_ = 0;
  bool cancel_requested_ = false;
  bool destroying_ = false;
};

}  // namespace cantiva
