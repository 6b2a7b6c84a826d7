#pragma once

#include "view/material/material_lib_contract.h"

namespace cantiva {

// Asks the hub for the material list once and gives the view the accompaniments and the
// rhythm patterns, each by ascending tempo; other types are dropped.
class MaterialLibPresenter : public MaterialLibContract::PresenterInterface {
  Q_OBJECT

 public:
  explicit MaterialLibPresenter(MaterialLibContract::ViewInterface* view,
                                QObject* parent = nullptr);

  void LoadData() override;
  void InitSn() override;
  void GetMaterialData(const QString& type) override;

 public slots:
  void LoadMaterialData(const QList<std::shared_ptr<MaterialData>>& list);

 private:
  MaterialLibContract::ViewInterface* view_;
};

}  // namespace cantiva
