#pragma once

#include <QList>
#include <memory>

#include "view/create/create_main_contract.h"

namespace cantiva {

// The editor window's presenter: hands the work the home page chose to the works service,
// turns the service's answers into view calls, keeps the open work's own file out of the
// recent list, and decides whether the open work holds unsaved changes.
//
// The unsaved flag is set when the undo stack moves to an index other than the one it stood at
// when the work was last opened or saved plainly, and whenever the edit session marks the work
// unsaved (edits made without an undo command do that); once set it stays until the next
// successful open or plain save (set_save_works(false)), so undoing back to the saved state
// still prompts. User-interface thread only.
class CreateMainPresenter : public CreateMainContract::PresenterInterface {
  Q_OBJECT

 public:
  // |parent| is not used: the window keeps the presenter for its own lifetime.
  CreateMainPresenter(CreateMainContract::ViewInterface* view, QObject* parent);

  void LoadData() override;
  void InitSn() override;

  bool need_save_works() const override;
  void set_save_works(bool save) override;

 public slots:
  void SlLoadUserWorkInfosSuccess(const QList<std::shared_ptr<UserWorkInfo>>& works);
  void SlAddNewWorkInfo(int work_id, const std::shared_ptr<UserWorkInfo>& work);

 private:
  void UndoIndexChanged(int index);
  static QString CurrentWorkPath();

  CreateMainContract::ViewInterface* view_;
  bool save_works_ = false;
  // The undo stack's index as last reported, and as it was at the last successful open or
  // plain save.
  int undo_index_ = 0;
  int saved_index_ = 0;
};

}  // namespace cantiva
