#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;

namespace cantiva {

class DebugServerInfo;

// One internal rendering server in the picker: a tick box, its description and the
// endpoints of the stages it has.
class ItemInternalServer : public QWidget {
  Q_OBJECT

 public:
  ItemInternalServer(const std::shared_ptr<DebugServerInfo>& info, QWidget* parent);

  void SetChecked(bool checked);
  const std::shared_ptr<DebugServerInfo>& GetServerInfoPtr() const { return info_; }

 signals:
  void SlInternalItemCheck(const std::shared_ptr<DebugServerInfo>& info);

 public slots:
  void InitUI();
  void check();

 private:
  std::shared_ptr<DebugServerInfo> info_;
  QCheckBox* check_box_;
};

}  // namespace cantiva
