#include "undo_test.h"

#include "models/module/undo_module_service.h"
#include "view/edit/session/song_opening.h"

namespace cantiva::test {

namespace {
constexpr char kErrorCodeKey[] = "wr_error_code";
constexpr int kTransportInterruptCode = 1;
}  // namespace

UndoTest::UndoTest() {
  bridge_.CreateAudioSdk();
  presenter_->InitSn();
}

void UndoTest::OpenCurrentWork() {
  SongOpening::instance()->Open();
  Respond(3);
}

void UndoTest::Push(QUndoCommand* command) {
  emit UndoModuleService::instance()->PushCommand(command);
}

void UndoTest::Undo() { emit UndoModuleService::instance()->Undo(); }

void UndoTest::Redo() { emit UndoModuleService::instance()->Redo(); }

int UndoTest::interrupts() const {
  int count = 0;
  for (const WorkRenderingRequestEvent& request : requests_) {
    if (request.getType() == WorkRenderingRequestEvent::Shutdown &&
        request.getParameter().value(kErrorCodeKey).toInt() == kTransportInterruptCode) {
      ++count;
    }
  }
  return count;
}

QStringList UndoTest::HistoryTexts() const {
  QStringList texts;
  for (int position = 0; position < stack().count(); ++position) {
    texts.append(stack().text(position));
  }
  return texts;
}

}  // namespace cantiva::test
