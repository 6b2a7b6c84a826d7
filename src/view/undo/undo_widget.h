#pragma once

#include <QUndoView>
#include <QWidget>

#include "view/undo/undo_contract.h"

namespace cantiva {

class UndoPresenter;

// The history dock's content: the song's undo stack as a list, the current entry selected.
// A click or a key in the list moves the index as undo and redo do, and is ignored while
// editing is locked.
class UndoWidget : public QWidget, public UndoContract::ViewInterface {
  Q_OBJECT

 public:
  static constexpr int kInitialWidth = 250;
  static constexpr int kInitialHeight = 2000;
  static constexpr int kListTopMargin = 12;

  explicit UndoWidget(QWidget* parent = nullptr);

  void InitView() override;
  void InitData() override {}

  UndoPresenter* presenter() const { return presenter_; }
  QUndoView* undo_view() const { return undo_view_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QUndoView* undo_view_;
  UndoPresenter* presenter_;
};

}  // namespace cantiva
