#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

class AISinger;

// The singer library dock's view and presenter.
struct SingerListContract {
  class ViewInterface : public BaseViewInterface {
   public:
    virtual void LoadSingerListWidget(const QList<std::shared_ptr<AISinger>>& singers) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
    // Persists the favourite flag that the row has just set on the singer |singer_id|.
    virtual void CollectSinger(const QString& singer_id) = 0;
  };
};

}  // namespace cantiva
