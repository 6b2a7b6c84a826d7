#pragma once

#include <QObject>

namespace cantiva {

// The signal bus of the undo history.
class UndoModuleService : public QObject {
  Q_OBJECT

 public:
  static UndoModuleService* instance();

 signals:
  // The song's undo stack must be emptied (a work was opened anew).
  void ClearUndoStack();
};

}  // namespace cantiva
