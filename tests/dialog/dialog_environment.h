#pragma once

#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "models/hub/model_provider.h"
#include "models/work/user_work_center.h"
#include "util/scoped_instance_override.h"
#include "view/common/file_chooser/file_chooser.h"
#include "view/common/toast/cv_toast.h"

class QAbstractButton;

namespace cantiva::test {

// Clicks a check box or radio button on its indicator, where a user does: the middle of a
// box stretched by its layout may lie beside its indicator and text.
void ClickIndicator(QAbstractButton* button);

// Answers folder and file choices from a queue (empty answers stand for cancelling) and notes
// what was asked.
class QueuedFileChooser : public FileChooser {
 public:
  struct Asked {
    QString title;
    QString start;
  };

  QString ChooseFolder(QWidget*, const QString& title, const QString& start_folder) override;
  QString ChooseOpenFile(QWidget*, const QString& title, const QString& start_folder,
                         const QString&) override;

  QStringList answers;
  QList<Asked> asked;
};

// What the dialogs of the import and export flows stand on: the local settings, a toast of
// their own, the front work of a works centre of their own and a queued file chooser.
class DialogEnvironment {
 public:
  DialogEnvironment();

  QString Setting(const char* key, const QVariant& fallback = QVariant());
  void PutSetting(const char* key, const QVariant& value);
  // The message the toast shows ("" when none).
  QString Toast() const;
  // Opens a new work as the front one, with that file path.
  void SetFrontWorkPath(const QString& path);

  QueuedFileChooser chooser;

 private:
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  ScopedInstanceOverride<FileChooser> scoped_chooser_{&chooser};
};

}  // namespace cantiva::test
