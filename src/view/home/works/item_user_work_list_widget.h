#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "models/database/user_work_info.h"
#include "view/common/search/rename_line_edit.h"

namespace cantiva {

// One row of the recent works list: check box, name, singers, duration and change time of a
// work. It shares the record with UserWorkCenter, so a path the centre changes is seen here.
// Its name can be edited in place; the end of editing is reported with the remembered text.
class ItemUserWorkListWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{550, 40};

  explicit ItemUserWorkListWidget(const std::shared_ptr<UserWorkInfo>& info,
                                  QWidget* parent = nullptr);

  void set_work_path(const QString& path);
  void set_duration(int seconds);
  void set_singers(const QList<QString>& singers);

  // Opens the inline editor over the name.
  void Rename();
  bool IsChecked() const;
  void SetChecked(bool checked);
  int GetWorkId() const { return info_->GetId(); }
  QString GetWorkPath() const { return info_->GetPath(); }
  const std::shared_ptr<UserWorkInfo>& info() const { return info_; }

 signals:
  void SnOnItemChecked();
  void SnOnRenameEditFinished(const int& id, const QString& result_text);

 public slots:
  void SlOnEditingFinished();
  void SlOnCheckStateChanged(bool checked);

 private:
  std::shared_ptr<UserWorkInfo> info_;
  QString time_text_;
  QCheckBox* item_proj_cb_ = nullptr;
  QLabel* item_proj_name_lb_ = nullptr;
  QLabel* item_proj_singers_lb_ = nullptr;
  QLabel* item_proj_dur_lb_ = nullptr;
  QLabel* item_proj_lst_mdf_time_lb_ = nullptr;
  RenameLineEdit* rename_edit_ = nullptr;
};

}  // namespace cantiva
