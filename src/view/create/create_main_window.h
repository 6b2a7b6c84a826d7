#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "view/create/create_main_contract.h"

class QAction;
class QDockWidget;
class QMenu;

namespace cantiva {

class CreateMainPresenter;
class EditingPeriod;
class TaskModel;
class TopToolBar;

// The editor window: the track page in the middle, the top tool bar, a thin status strip, the
// piano-roll, singer, history, chat and material docks, the on-screen keyboard window, the
// menu bar and the background-task button. Its title follows the open work, its geometry is
// kept across restarts, and its presenter keeps the unsaved-changes flag.
//
// The home page makes it without a parent, calls InitView() and InitData(), then emits
// CreateModuleService::SnOpenProjectByCreateService (see OpenEditorWindow). What the window
// holds from other parts of the editor comes from MainWindowParts. User-interface thread only.
class CreateMainWindow : public QMainWindow, public CreateMainContract::ViewInterface {
  Q_OBJECT

 public:
  // What to do after the unsaved-changes prompt or the save made on its way; kPendingNone
  // after construction and for a save on its own. Any other value does nothing.
  enum PendingAction : int {
    kPendingExit = 0,
    kPendingOpen = 1,
    kPendingNew = 2,
    kPendingDrop = 3,
    kPendingRecent = 4,
    kPendingExample = 5,
    kPendingNone = 6,
  };

  // How long the exit waits for the rendering service to report it released its state: as
  // long as the modal spinner stays up.
  static constexpr int kReleasedAnswerWaitMs = 15000;

  explicit CreateMainWindow(QWidget* parent = nullptr);
  ~CreateMainWindow() override;

  void InitView() override;
  void InitData() override;

  void LoadUserWorkInfosSuccess(const QList<std::shared_ptr<UserWorkInfo>>& works) override;
  void AddNewWorkInfo(const std::shared_ptr<UserWorkInfo>& work) override;
  void ShowCreatePage() override;
  void OpenWithProgress(int open_type, int work_id, const QString& path) override;
  void OpenExistWorksSuccess(const std::shared_ptr<const Work>& work) override;
  void OpenExistWorksFail(const QString& message) override;
  void SaveWorksSuccess(bool save_as) override;
  void SaveWorksFail(const QString& path, const QString& error) override;
  void OpenDropWorks(const QString& path) override;
  void MaxPianoArea() override;
  void RefreshExampleWorks(const QList<std::shared_ptr<TemplateWorkInfo>>& works) override;
  void DryToMidi(const QString& path, const std::shared_ptr<const AudioPattern>& pattern) override;
  void WaveSplit(const QString& path, const QString& name) override;

  // Restores the stored geometry (or maximises on a first run) and sizes the piano dock.
  void LoadLayout();
  // Stores the window geometry.
  void SaveLayout();
  void RefreshWorksTitle();

  // An entry of the recent or example menu.
  void OpenRecentWorks(int work_id, const QString& path);
  void OpenExampleWorks(const QString& path);
  // One entry of the recent menu for |work|.
  void AddMenuRecentWorkAction(const std::shared_ptr<UserWorkInfo>& work);

  // The onboarding guides; each writes its shown-once flag when it starts.
  void ShowBeginnerGuide();
  void ShowMarkTrackGuide();
  void ShowMidiInputGuide();
  void ShowMaterialGuide();
  void ShowNewUiGuide();

  CreateMainPresenter* presenter() const { return presenter_; }
  int pending_action() const { return pending_action_; }
  QWidget* track_area() const { return track_area_; }
  QDockWidget* piano_dock() const { return piano_dock_; }
  QDockWidget* singer_dock() const { return singer_dock_; }
  QDockWidget* history_dock() const { return history_dock_; }
  // Null when the account has no chatters / the catalogue no rap singer.
  QDockWidget* chat_dock() const { return chat_dock_; }
  QDockWidget* material_dock() const { return material_dock_; }
  QWidget* keyboard() const { return keyboard_; }
  QWidget* task_button() const { return task_button_; }
  TopToolBar* top_tool_bar() const { return top_tool_bar_; }
  QMenu* recent_menu() const { return recent_menu_; }
  QMenu* examples_menu() const { return examples_menu_; }
  QAction* keyboard_action() const { return keyboard_action_; }

 public slots:
  void SlOpenProgramWorkPath(const QString& path);
  // The open and save flow fills these.
  void OpenExistWorks();
  void SaveWorks();
  void SaveWorksToLocal(bool save_as);
  void ShowSaveDialog();
  void CheckSaveState(bool saved);
  // Ends the program: flushes the analytics, then releases the services in order.
  void ExitCantiva();

 protected:
  // Never closes at once: offers to save, then runs the exit sequence.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetupToolbar();
  void SetupDockWidget();
  void SetupKeyBoard();
  void SetupConnect();
  void SetupMenu();
  void SetupTask();
  // The menus, one each.
  void SetupAppMenu();
  void SetupFileMenu();
  void SetupEditMenu();
  void SetupTrackMenu();
  void SetupViewMenu();
  void SetupToolsMenu();
  void SetupHelpMenu();
  // A hidden dock named |name| titled |title| in |area|, its content made by |make|.
  QDockWidget* AddDock(const char* name, const QString& title, Qt::DockWidgetArea area,
                       Qt::DockWidgetAreas allowed);
  // Gives the history or chat dock its own title bar.
  void DecorateWithTitleBar(QDockWidget* dock);
  // The piano dock (height / 3) × 2 high, or as high as |height|.
  void ResizePianoDock(int height);
  // Forwards a key event to the on-screen keyboard while it shows.
  void ForwardToKeyboard(QKeyEvent* event);
  // "虚拟键盘" checked or unchecked.
  void ShowKeyboard(bool show);
  // Every action that replaces the work: pause, remember what to do, prompt first when
  // unsaved, else do it now.
  void BeginReplacingWork(PendingAction action);
  // The open's progress goes when the open has ended, or with a cancel.
  void CloseOpenProgress();
  // The exit steps after the analytics flush and after the rendering service's answer.
  void ReleaseForExit();
  void FinishExit();
  // The guide steps proper, without their delays.
  void StartBeginnerGuide();
  void StartMarkTrackGuide();
  void StartMidiInputGuide();
  void StartMaterialGuide();
  // The first-run decision of a start without stored geometry.
  void DecideFirstRunGuide();
  // Shows the singer dock when hidden.
  void RevealSingerDock();
  // The first-chat rule of the editor bus's show request.
  void ShowOrHideChatDockByService(bool show);
  // The cloud vocal tools' shared steps: the audio file the user picks in the folder kept
  // under |folder_key| (empty when cancelled); the file's duration when a tool takes it,
  // else none once the user was told why; the finished task record to the task button.
  QString ChooseToolAudio(const char* folder_key);
  std::optional<float> ToolAudioDuration(const QString& path);
  void AddCloudTask(const std::shared_ptr<TaskModel>& task);

  int pending_action_ = kPendingNone;
  // The exit sequence has begun; a further close request starts nothing.
  bool exiting_ = false;
  bool exit_finished_ = false;
  CreateMainPresenter* presenter_;
  QWidget* track_area_ = nullptr;
  QDockWidget* singer_dock_ = nullptr;
  QDockWidget* history_dock_ = nullptr;
  QDockWidget* chat_dock_ = nullptr;
  QDockWidget* piano_dock_ = nullptr;
  QDockWidget* material_dock_ = nullptr;
  QWidget* keyboard_ = nullptr;
  TopToolBar* top_tool_bar_ = nullptr;
  QMenu* recent_menu_ = nullptr;
  QMenu* examples_menu_ = nullptr;
  QString pending_path_;
  // The progress of the open under way, if any.
  QPointer<QProgressDialog> open_progress_;
  int pending_work_id_ = -1;
  QAction* keyboard_action_ = nullptr;
  QWidget* task_button_ = nullptr;
  EditingPeriod* period_;
  // The window's size when a first run sized the piano dock before the window was maximised;
  // invalid once the maximised size has arrived.
  QSize piano_sized_at_;
};

}  // namespace cantiva
