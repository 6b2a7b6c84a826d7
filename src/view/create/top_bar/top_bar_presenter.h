#pragma once

#include "models/rendering/work_rendering_event.h"
#include "view/create/top_bar/top_bar_contract.h"

namespace cantiva {

// Listens to the transport and to the rendering pipeline's answers and drives the top tool
// bar: its displays, the playback gate, forced play and pause and the plug-in state. It also
// writes what the pipeline delivered into the song: the notes' consonant lengths and rap
// control values, and the done mark of each sung fragment, on which the gate depends.
//
// User-interface thread only: every connection is automatic, so the answers emitted on the
// pipeline's and the engine's threads arrive queued.
class TopBarPresenter : public TopBarContract::PresenterInterface {
  Q_OBJECT

 public:
  // The view is not owned; the parent (the bar) owns the presenter.
  TopBarPresenter(TopBarContract::ViewInterface* view, QObject* parent);

  void LoadData() override {}
  void InitSn() override;

 private:
  void HandleResponse(const WorkRenderingResponseEvent& event);
  // Copies the service's consonant lengths and rap control values into the pattern's notes;
  // with |done| the fragment is marked sung as well. A pattern that is gone or does not sing
  // is left alone.
  static void TakeFragmentResults(const WorkRenderingResponseEvent& event, bool done);

  TopBarContract::ViewInterface* view_;
};

}  // namespace cantiva
