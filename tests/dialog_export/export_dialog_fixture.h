#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include "bridge_fixture.h"
#include "models/config/app_config_center.h"
#include "models/telemetry/sensor_center.h"
#include "view/common/file_chooser/file_chooser.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/export/export_audio_progress_dialog.h"
#include "view/dialog/export/export_audio_setting_dialog.h"

namespace cantiva::test {

// Notes the export events instead of sending them.
class RecordingExportSensor : public SensorCenter {
 public:
  struct Event {
    bool success;
    QString reason;
    int exports;
    int failures;
    QString file_name;
    QString format;
  };
  void SendExportFileEvent(const bool& is_successful, const QString& reason, const bool&,
                           const QList<QString>&, int rendering_times, int rendering_failed_times,
                           const QString&, const QString& file_name,
                           const QString& export_way) override {
    events.append(
        {is_successful, reason, rendering_times, rendering_failed_times, file_name, export_way});
  }
  QList<Event> events;
};

// Answers folder choices with a fixed folder (empty: cancelled).
class FixedFolderChooser : public FileChooser {
 public:
  QString ChooseFolder(QWidget*, const QString& title, const QString&) override {
    titles.append(title);
    return answer;
  }
  QString answer;
  QStringList titles;
};

// The export dialog over the real transport and engine (manual pacing) with a hub whose
// rendering requests are recorded: export settings, toast, analytics and folder chooser of the
// test's own, the work saved as "song.mela" in a temporary folder, which is also the export
// folder.
class ExportDialogTest : public BridgeTest {
 protected:
  ExportDialogTest();
  ~ExportDialogTest() override;

  ExportAudioSettingDialog* Open();
  // Mirrors the song into the engine, as opening a work does.
  void MirrorSong();
  ExportAudioProgressDialog* Popup() const;
  QString PopupText() const;
  bool CancelVisible() const;
  QString Toast() const;
  QString StoredSetting();
  ExportSettingModel& model() { return config_.getExportSettingModel(); }
  void Click(const char* button) const;
  // Opens the option list of a field and chooses its entry at |index|.
  void Choose(const char* field, int index) const;
  QString FieldText(const char* field) const;
  // Requests of a type sent since the dialog opened.
  int Sent(WorkRenderingRequestEvent::WorkRenderingRequestEventType type) const;
  // Lets the engine's export run to its end (the dialog closes on success).
  bool WaitForClosed();

  AppConfigCenter config_;
  ScopedInstanceOverride<AppConfigCenter> scoped_config_{&config_};
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  RecordingExportSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  FixedFolderChooser chooser_;
  ScopedInstanceOverride<FileChooser> scoped_chooser_{&chooser_};
  QTemporaryDir out_;
  QPointer<ExportAudioSettingDialog> dialog_;
  qsizetype requests_before_ = 0;
};

}  // namespace cantiva::test
