#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include "models/rendering/rendering_handler_interface.h"

namespace cantiva {

// The chain that singing and parameter requests share: the changed patterns of the song copy
// are cut into fragments, the results of unchanged fragments carried over, cached replies
// applied, and every fragment handed to the queue of the handler's task type.
class WRFragmentRequestHandler : public RenderingHandlerInterface {
 public:
  void handle(RenderingSharedState& state, const WorkRenderingRequestEvent& request) override;

 protected:
  explicit WRFragmentRequestHandler(work_rendering::WRTaskType type, char label)
      : type_(type), label_(label) {}

  virtual void SendBlocking(const QMap<QString, QVariant>& parameters);
  virtual void SendUnBlocking(const QMap<QString, QVariant>& parameters);
  // Answers a request dropped because a login refresh runs.
  virtual void AnswerDropped(const QMap<QString, QVariant>& parameters);
  // Singing requests mark complete fragments as succeeded in their pattern's infos.
  virtual bool MarksCompleteFragments() const { return false; }
  // Called when the cache read reported `error_code` (the engine refused a fragment).
  virtual void OnCacheReadError(int /*error_code*/) {}
  // Called after the queues were updated; `trace_renewed` when the request held new work.
  virtual void OnQueued(bool /*trace_renewed*/, RenderingSharedState& /*state*/) {}
  // The final test found no work of the handler's type waiting or running.
  virtual void SendAllDone() = 0;
  // The final test found such work.
  virtual void OnWorkPending(const QMap<QString, QVariant>& /*parameters*/) {}

  // "4.0 ..." or "5.0 ..." and so on.
  QString Label(int step) const;

 private:
  const work_rendering::WRTaskType type_;
  const char label_;
};

// Request type 1: fetches the synthesized parameter curves of the changed patterns.
class WRParameterHandler : public WRFragmentRequestHandler {
 public:
  WRParameterHandler() : WRFragmentRequestHandler(work_rendering::ParameterTask, '4') {}

 protected:
  void SendAllDone() override;
};

// Request type 0: brings the sung audio up to date; also for an audio export, which gets no
// blocking answers and is counted when it has to wait for synthesis.
class WRSingingHandler : public WRFragmentRequestHandler {
 public:
  WRSingingHandler() : WRFragmentRequestHandler(work_rendering::SingingTask, '5') {}

  void SendBlocking(const QMap<QString, QVariant>& parameters) override;
  void SendUnBlocking(const QMap<QString, QVariant>& parameters) override;

 protected:
  void AnswerDropped(const QMap<QString, QVariant>& parameters) override;
  bool MarksCompleteFragments() const override { return true; }
  void OnCacheReadError(int error_code) override;
  void OnQueued(bool trace_renewed, RenderingSharedState& state) override;
  void SendAllDone() override;
  void OnWorkPending(const QMap<QString, QVariant>& parameters) override;
};

}  // namespace cantiva
