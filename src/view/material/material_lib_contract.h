#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

class MaterialData;

// The material library dock's view and presenter. "Bgm" is the accompaniment list (type
// "beat"), "Beat" the rhythm-pattern list (type "flow").
struct MaterialLibContract {
  class ViewInterface : public BaseViewInterface {
   public:
    virtual void LoadMaterialBgm(const QList<std::shared_ptr<MaterialData>>& list) = 0;
    virtual void LoadMaterialBeat(const QList<std::shared_ptr<MaterialData>>& list) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
    // Asks the service for the materials of |type|; empty: all of them.
    virtual void GetMaterialData(const QString& type) = 0;
  };
};

}  // namespace cantiva
