#pragma once

#include <QSignalSpy>
#include <QStringList>
#include <QUndoCommand>
#include <memory>

#include "bridge_fixture.h"
#include "recording_piano_state.h"
#include "recording_track_state.h"

namespace cantiva::test {

// The song's undo history on the real transport and song mirror (BridgeTest): the edit
// session's stack, the transport reacting to its moves, the engine created, and a recording
// piano-roll controller and track-view controller for the commands that need them. Commands
// go to the session as the editors send them.
class UndoTest : public BridgeTest {
 protected:
  UndoTest();

  // Both halves of opening the current work (the pipeline answers "released").
  void OpenCurrentWork();

  // Through the edit session.
  static void Push(QUndoCommand* command);
  static void Undo();
  static void Redo();

  // Transport reactions since the fixture was made: pauses (ForcePause) and interrupt
  // requests sent to the rendering pipeline (type 4 with "wr_error_code" 1).
  int pauses() const { return static_cast<int>(pauses_.count()); }
  int interrupts() const;

  // The history as the dock lists it.
  QStringList HistoryTexts() const;
  int index() const { return stack().index(); }
  bool can_undo() const { return stack().canUndo(); }
  bool can_redo() const { return stack().canRedo(); }
  QUndoStack& stack() const { return *session_.stack(); }

  RecordingPianoState piano_;
  RecordingTrackState tracks_;

 private:
  QSignalSpy pauses_{&control_, &AudioControl::ForcePause};
};

}  // namespace cantiva::test
