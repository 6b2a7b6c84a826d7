#pragma once

#include <QDialog>
#include <QPointer>

#include "models/rendering/work_rendering_event.h"

class QAction;
class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace cantiva {

class ExportAudioProgressDialog;
class ExportOptionField;
class ExportSettingModel;
class FolderRow;

// The audio export dialog: file name, folder, range, merged or per-track files, channels,
// format, quality and sample rate, edited in the shared export settings. "确认" first has the
// rendering pipeline synthesize what is missing, then hands the export to the engine; the
// progress popup follows both stages. Settings are stored on cancel and after a success, and
// every outcome is reported to analytics. Frameless, deleted when closed; user-interface
// thread only.
class ExportAudioSettingDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxNameLength = 256;

  explicit ExportAudioSettingDialog(QWidget* parent);
  ~ExportAudioSettingDialog() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  // Return and Enter confirm, as "确认" does.
  void keyPressEvent(QKeyEvent* event) override;

 public slots:
  void onPost();
  void onCancel();
  void SlHandleRenderingResult(const WorkRenderingResponseEvent& event);
  void SlUpdateExportProgress(double fraction);
  void SlExportSuccess();
  void onNameChanged(const QString& name);
  void onCb1Check();
  void onCb2Check();
  void onCb3Check();
  void onCbox1Change(QAction* action);
  void onCbox2Change(QAction* action);
  void onCbox3Change(QAction* action);

 private:
  // Where the dialog's own export stands: responses and engine reports count only in the
  // stage they belong to.
  enum class Phase { kEditing, kWaitingForSynthesis, kExporting };

  void BuildForm();
  void InitUI();
  void InitSn();
  void showCbox1List();
  void showCbox2List();
  void showCbox3List();
  void showSelFileDialog();
  void StartAudioExport();
  void SendExportAudioFailEvent(const QString& reason);
  void SendExportAudioSuccessEvent();
  // The "export_file" event with the current counters and the current work's parameters.
  void SendExportEvent(bool success, const QString& reason);
  void SaveExportSetting();
  void ShowFailure(const QString& reason);
  void ForgetProgress(bool accepted);
  void ShowOptionTexts();
  void ShowOptionList(const QStringList& texts, int current,
                      void (ExportAudioSettingDialog::*chosen)(QAction*));

  ExportSettingModel* model_;
  QLineEdit* file_name_edit_ = nullptr;
  FolderRow* folder_row_ = nullptr;
  QButtonGroup* range_group_ = nullptr;
  QButtonGroup* tracks_group_ = nullptr;
  QButtonGroup* channels_group_ = nullptr;
  ExportOptionField* format_field_ = nullptr;
  ExportOptionField* quality_field_ = nullptr;
  ExportOptionField* rate_field_ = nullptr;
  QPushButton* cancel_bt_ = nullptr;
  QPushButton* post_bt_ = nullptr;
  QPointer<ExportAudioProgressDialog> progress_;
  Phase phase_ = Phase::kEditing;
};

}  // namespace cantiva
