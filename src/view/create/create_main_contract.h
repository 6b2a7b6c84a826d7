#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

class AudioPattern;
class TemplateWorkInfo;
class UserWorkInfo;
class Work;

// The editor main window and its presenter. The presenter turns the works service's and the
// editor bus's signals into these view operations and keeps the unsaved-changes flag the
// window reads before it replaces the work or closes.
struct CreateMainContract {
  class ViewInterface : public BaseViewInterface {
   public:
    // The recent works without the open one; one more of them.
    virtual void LoadUserWorkInfosSuccess(const QList<std::shared_ptr<UserWorkInfo>>& works) = 0;
    virtual void AddNewWorkInfo(const std::shared_ptr<UserWorkInfo>& work) = 0;
    // Shows the editor page: restores the layout and starts an editing period.
    virtual void ShowCreatePage() = 0;
    // Opens a work (a UserWorkCenter::WorkOpenType) while its progress shows, with a cancel.
    virtual void OpenWithProgress(int open_type, int work_id, const QString& path) = 0;
    virtual void OpenExistWorksSuccess(const std::shared_ptr<const Work>& work) = 0;
    virtual void OpenExistWorksFail(const QString& message) = 0;
    virtual void SaveWorksSuccess(bool save_as) = 0;
    virtual void SaveWorksFail(const QString& path, const QString& error) = 0;
    // A project file dropped on the editor or handed to the running program.
    virtual void OpenDropWorks(const QString& path) = 0;
    // Gives the piano-roll dock the most room.
    virtual void MaxPianoArea() = 0;
    virtual void RefreshExampleWorks(const QList<std::shared_ptr<TemplateWorkInfo>>& works) = 0;
    // The cloud vocal tools for one audio file.
    virtual void DryToMidi(const QString& path,
                           const std::shared_ptr<const AudioPattern>& pattern) = 0;
    virtual void WaveSplit(const QString& path, const QString& name) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;

    // The open work holds changes not saved since it was opened or last saved plainly.
    virtual bool need_save_works() const = 0;
    // False after a successful open or plain save; true forces the prompt.
    virtual void set_save_works(bool save) = 0;
  };
};

}  // namespace cantiva
