#include "view/shell/cantiva_application.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QThreadPool>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "models/module/home_module_service.h"
#include "models/module/tools_module_service.h"
#include "models/singer/singer_handle.h"
#include "models/telemetry/sensor_center.h"
#include "models/work/user_work_center.h"
#include "util/path_utils.h"
#include "util/single_instance.h"
#include "view/common/contract/program_exit.h"
#include "view/common/log/shell_log.h"
#include "view/common/toast/cv_toast.h"
#include "view/create/open_editor_window.h"
#include "view/dialog/preferences_setting_dialog/device_dialog_registration.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/home/editor_window_factory.h"
#include "view/home/home_manager.h"
#include "view/home/home_widget.h"
#include "view/shell/command_line_project.h"
#include "view/shell/crash_marker.h"
#include "view/shell/log/app_monitor_control.h"
#include "view/shell/log/message_routing.h"
#include "view/shell/module_factory.h"
#include "view/shell/qt_translations.h"
#include "view/shell/run_marker.h"

namespace cantiva {

namespace {

constexpr char kInvalidFiles[][16] = {"README.txt", "GPL-V3.txt", "LGPL-v3.txt"};
constexpr int kMinFileOpenPathLength = 3;

}  // namespace

bool VersionAllowsParallelInstances(const QString& version) {
  return version.contains(QLatin1String("internal"), Qt::CaseSensitive);
}

CantivaApplication::CantivaApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName("Orvane");
  setOrganizationDomain("orvane.invalid");
  setApplicationName("Cantiva3");
  setDesktopFileName(QString::fromUtf8("Tunevale·Cantiva"));
  setApplicationVersion(kAppVersion);
  ProgramExit::Install(&CantivaApplication::ExitApp, &CantivaApplication::ExitAppWithError);
  // Before any dialog: Qt's own file and colour dialogs speak the window's language.
  const QString translation_error = InstallQtTranslations(*this);
  if (!translation_error.isEmpty()) qWarning("%s", qPrintable(translation_error));
}

CantivaApplication::~CantivaApplication() { ProgramExit::Install(nullptr, nullptr); }

bool CantivaApplication::InitCantiva(int argc, char** argv, const QString& version) {
  lock_file_ =
      std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(kSingleInstanceLockName));
  // Only a lock whose owner is gone counts as stale, however old it is.
  lock_file_->setStaleLockTime(0);
  if (!lock_file_->tryLock(0) && !VersionAllowsParallelInstances(version)) {
    qCritical().noquote().nospace()
        << CV_LOG_PREFIX(kLogCatApp)
        << "warn! warn! warn! ---------cantiva is running--------------";
    return false;
  }
  argc_ = argc;
  argv_ = argv;
  ModelProvider* hub = ModelProvider::instance();
  hub->InitLocalSave();
  // What the last crash or kill left for the settings, now that the settings store exists.
  const QString dump_dir = PathUtils::getMiniDumpPathByPlatform(kCrashDumpFolder);
  MoveCrashMarkerToSettings(dump_dir);
  TakeOverRunMarker(dump_dir);
  // The marker names the backup that holds unsaved edits, so a kill offers exactly that one.
  connect(UserWorkCenter::instance(), &UserWorkCenter::SnUnsavedBackupChanged, this,
          [dump_dir](int backup_id) { RecordUnsavedBackup(dump_dir, backup_id); });
  termination_ = std::make_unique<TerminationSignal>(&CantivaApplication::LeaveOnTermination);
  hub->InitNetwork();
  connect(hub, &ModelProvider::SnNetworkInitSuccess, this, &CantivaApplication::StartInitGrpc);
  return true;
}

void CantivaApplication::StartInitGrpc() const {
  ModelProvider* hub = ModelProvider::instance();
  disconnect(hub, &ModelProvider::SnNetworkInitSuccess, this, &CantivaApplication::StartInitGrpc);
  hub->InitGrpc();
  connect(hub, &ModelProvider::SnGrpcInitSuccess, this, &CantivaApplication::StartInitBase);
}

void CantivaApplication::StartInitBase() {
  disconnect(ModelProvider::instance(), &ModelProvider::SnGrpcInitSuccess, this,
             &CantivaApplication::StartInitBase);
  InitBase();
  InitFlow();
}

void CantivaApplication::InitBase() {
  ModelProvider::instance()->Init();
  InstallMessageRouting();
  AppMonitorControl::instance();
  CvToast::instance();
  SingerHandle::instance();
  SensorCenter::instance()->Init();
  // The analytics centre never reads the application object: it is told the start time.
  SensorCenter::instance()->setAppStartTime(start_time_);
  UserWorkCenter::instance()->OpenWork(UserWorkCenter::New, -1, QString());
}

void CantivaApplication::InitFlow() {
  RegisterDeviceDialog(*AudioControl::instance());
  // Follows every work the editor opens (SongOpening::Opened), the first one included.
  AudioBridge::instance();
  ModuleFactory::RegisterClass<HomeManager>();
  HomeModuleService::instance();
  CreateModuleService::instance();
  SingerModuleService::instance();
  ToolsModuleService::instance();
  RemoveInvalidTruck();
  // The home window hands a work over to the editor window this makes.
  EditorWindowFactory::Install([] { MakeEditorWindow(); });
  HomeManager* manager = ModuleFactory::GetManager<HomeManager>(nullptr);
  manager->SetModuleWidget(new HomeWidget(nullptr));
  emit HomeModuleService::instance()->SnShowHomePageByHomeService();
  start_time_ = QDateTime::currentDateTime();
  SensorCenter::instance()->setAppStartTime(start_time_);
  // A desktop's "open with" on Linux and Windows names the project on the command line; it
  // takes the path a file-open event takes, now that the home window listens.
  OpenProgramWorkPath(ProjectPathFromArguments(arguments()));
}

void CantivaApplication::RemoveInvalidTruck() {
  const QDir folder(applicationDirPath());
  for (const char* name : kInvalidFiles) {
    const QString path = folder.filePath(name);
    if (QFile::exists(path)) QFile::remove(path);
  }
}

void CantivaApplication::ReleaseAndExit(int status) {
  RemoveRunMarker(PathUtils::getMiniDumpPathByPlatform(kCrashDumpFolder));
  emit ModelProvider::instance()->SnRelease();
  CvToast::instance()->release();
  AudioBridge::instance()->DestroyAudioSdk();
  QCoreApplication::exit(status);
}

void CantivaApplication::ExitApp() { ReleaseAndExit(0); }

// A logout cannot wait for the save question: a backup holding unsaved edits stays the work to
// restore at the next start, as after a crash; with everything saved nothing is offered.
void CantivaApplication::LeaveOnTermination() {
  if (const UserWorkCenter* works = SingleInstance<UserWorkCenter>::Existing()) {
    const int backup_id = works->unsaved_backup_id();
    if (backup_id != 0) {
      ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                                 settings::kLatestCrashWorkId, backup_id);
    }
  }
  ExitApp();
}

void CantivaApplication::ExitAppWithError(bool is_successful, const QString& reason) {
  SensorCenter::instance()->SendLaunchEvent(is_successful, reason, true);
  ReleaseAndExit(kExitStatusError);
}

bool CantivaApplication::MinidumpCallbackForMac(const char* dump_dir, const char* dump_id,
                                                void* /*context*/, bool succeeded) {
  if (!succeeded) return false;
  // No settings store here: the process has crashed. The next start moves the marker.
  const UserWorkCenter* works = SingleInstance<UserWorkCenter>::Existing();
  WriteCrashMarker(dump_dir, dump_id, works != nullptr ? works->GetFrontWorkId() : -1);
  return succeeded;
}

void CantivaApplication::OpenProgramWorkPath(const QString& path) {
  if (!path.isNull() && path.size() >= kMinFileOpenPathLength) {
    emit HomeModuleService::instance()->SnOpenProgramWorkPath(path);
  }
}

bool CantivaApplication::event(QEvent* event) {
  if (event->type() == QEvent::FileOpen) {
    OpenProgramWorkPath(static_cast<QFileOpenEvent*>(event)->file());
  }
  return QApplication::event(event);
}

}  // namespace cantiva
