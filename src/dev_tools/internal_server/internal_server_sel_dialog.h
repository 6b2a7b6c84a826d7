#pragma once

#include <QDialog>
#include <QList>
#include <memory>

class QListWidget;

namespace cantiva {

class DebugServerInfo;

// Developer tool: lists the internal rendering servers of the account service, lets the user
// tick one and on confirmation points synthesis at its endpoints and adds its test singers to
// the catalogue. Built only into developer builds.
class InternalServerSelDialog : public QDialog {
  Q_OBJECT

 public:
  explicit InternalServerSelDialog(QWidget* parent);

  void InitList(const QList<std::shared_ptr<DebugServerInfo>>& servers);
  const std::shared_ptr<DebugServerInfo>& selected() const { return selected_; }

 public slots:
  void OnListItemChecked(const std::shared_ptr<DebugServerInfo>& info);
  void onPost();
  void onCancel();

 private:
  void BuildForm();
  void HandleSinger();

  QListWidget* server_list_;
  std::shared_ptr<DebugServerInfo> selected_;
};

}  // namespace cantiva
