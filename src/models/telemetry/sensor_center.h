#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantMap>

namespace cantiva {

// One analytics event waiting for the next flush.
struct AnalyticsEvent {
  QString name;
  QVariantMap properties;
};

// The process-wide analytics centre. It knows this installation's device id and queues events
// for a later flush; the flush to the analytics service belongs to the application shell.
// Callable from any thread. Tests install a stand-in to see the events.
class SensorCenter {
 public:
  static SensorCenter* instance();

  virtual ~SensorCenter() = default;

  // The installation's id from the settings; when there is none yet, a random UUID in
  // braces is made and stored, so it lasts across runs.
  QString getDeviceId();

  // "finish_rendering": whether the rendering succeeded, why it failed, the model ids of
  // the current work's catalogued singers joined by "-" and the time in seconds (two
  // decimals). The work is read on the user-interface thread, so the event joins the queue
  // there.
  void SendFinishRendingEvent(const bool& success, const QString& reason, qint64 milliseconds);

  // Event "change_params_tool" with "params_type" (the edit-mode text) and "use_tool" (the
  // tool text). This build has no analytics service set up, so it is dropped. Reports no
  // failure.
  virtual void SendChangeTool(const QString& paramsType, const QString& useTool);

  // The queued events, oldest first, and the queue emptied.
  QList<AnalyticsEvent> TakePendingEvents();

 private:
  void Queue(AnalyticsEvent event);

  QMutex mutex_;
  QString device_id_;
  QList<AnalyticsEvent> pending_;
};

}  // namespace cantiva
