/*
 * Sends commands, undo and redo through the shared SongSession, and reads the results back from
 * the fixture's stack and its recorded rendering requests.
 */
#include "undo_test.h"

#include "view/edit/session/song_opening.h"
#include "view/edit/session/song_session.h"

namespace cantiva::test {

namespace {
constexpr char kErrorCodeKey[] = "wr_error_code";
constexpr int kTransportInterruptCode = 1;
}  // namespace

UndoTest::UndoTest() { bridge_.CreateAudioSdk(); }

void UndoTest::OpenCurrentWork() {
  SongOpening::instance()->Open();
  // Open() is only the first half; this answer supplies the pipeline's "released" reply.
  Respond(3);
}

void UndoTest::Push(QUndoCommand* command) { SongSession::instance()->Push(command); }

void UndoTest::Undo() { SongSession::instance()->Undo(); }

void UndoTest::Redo() { SongSession::instance()->Redo(); }

int UndoTest::interrupts() const {
  int count = 0;
  for (const WorkRenderingRequestEvent& request : requests_) {
    // Both conditions matter: a shutdown carrying another error code is not an interrupt.
    if (request.getType() == WorkRenderingRequestEvent::Shutdown &&
        request.getParameter().value(kErrorCodeKey).toInt() == kTransportInterruptCode) {
      ++count;
    }
  }
  return count;
}

QStringList UndoTest::HistoryTexts() const {
  QStringList texts;
  // Runs to count() rather than index(), so undone commands that can still be redone are listed
  // too, oldest first.
  for (int position = 0; position < stack().count(); ++position) {
    texts.append(stack().text(position));
  }
  return texts;
}

}  // namespace cantiva::test
