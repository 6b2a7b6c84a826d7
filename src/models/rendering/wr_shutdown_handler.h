#pragma once

#include <grpcpp/support/status_code_enum.h>

#include <QMap>
#include <QString>
#include <QVariant>

#include "models/rendering/rendering_handler_interface.h"

namespace cantiva {

// The tip of a request the service could not serve for the login; also the answer to an
// export asked while the login is being refreshed.
extern const QString kRequestFailedTip;

// Rendering error codes carried as "wr_error_code" besides those the plugins own.
inline constexpr int kUserInterruptCode = 1;
inline constexpr int kUnauthenticatedCode = 101;
inline constexpr int kInvalidArgumentCode = 102;
inline constexpr int kOutOfRangeCode = 103;
inline constexpr int kSingerSuspendedCode = 104;
inline constexpr int kAccountLimitedCode = 105;
inline constexpr int kSensitiveWordsCode = 106;
inline constexpr int kOtherServiceErrorCode = 109;

// Request type 4: interrupts pending work, everything or one track's or pattern's, and,
// for a failure report, works out the user's tip, escalates repeated dialog-tip failures,
// asks for a login refresh or a reconnect, and accounts the render time. While an
// interrupt of everything is in force a further interrupt removes and answers nothing, so
// a burst of failures gives one FailMessage.
class WRShutdownHandler : public RenderingHandlerInterface {
 public:
  static constexpr int kRepeatThreshold = 3;

  WRShutdownHandler();

  void handle(RenderingSharedState& state, const WorkRenderingRequestEvent& request) override;

  void InitTipMap();
  // `target` is the song as the last singing or parameter request saw it: it names the
  // singer of a failed fragment.
  // The text shown to the user; empty for a user interrupt, a report without an error code
  // and an expired login. May emit a FailEvent, a login refresh or a reconnect.
  QString HandleFailEvent(const QString& trace_id, const QMap<QString, QVariant>& parameters,
                          const RenderingTarget& target);
  // Ends the render-time measurement: dropped for a user interrupt, reported for a
  // failure, left running for an interrupt limited to a track or pattern.
  void HandleStatistics(const PluginRegistry& plugins, const QMap<QString, QVariant>& parameters,
                        const RenderingTarget& target);
  // The rendering error code of a service status; an unlisted status asks for a reconnect.
  void ConvertGRPCCode2WRErrorCode(const grpc::StatusCode& status, int& error_code);
  bool IsDialogTip(int& error_code);

 private:
  QMap<int, QString> tip_texts_;
  QMap<int, QString> dialog_tip_texts_;
  QMap<int, QString> statistics_reason_texts_;
  // Dialog-tip failures since the last escalation, by service status.
  QMap<int, int> repeat_counts_;
};

}  // namespace cantiva
