/*
 * Turns "--name=value" arguments into ServiceOptions, stopping at the first bad one. Options read
 * before the error stay set, and a repeated option keeps its last value.
 */
#include "command_line.h"

namespace cantiva::app_service {

bool ParseCommandLine(const QStringList& args, ServiceOptions* options, QString* error) {
  for (const QString& arg : args) {
    // Takes everything after the first '=', so "--config=a=b" yields "a=b".
    const QString value = arg.section('=', 1);
    if (arg.startsWith("--port=")) {
      bool ok = false;
      const uint port = value.toUInt(&ok);
      // Checked before the cast to 16 bits, which would turn 65536 into 0.
      if (!ok || port > 65535) {
        *error = "bad port: " + value;
        return false;
      }
      options->port = static_cast<quint16>(port);
    } else if (arg.startsWith("--config=")) {
      options->config_path = value;
    } else if (arg.startsWith("--record=")) {
      options->record_path = value;
    } else if (arg.startsWith("--analytics-record=")) {
      options->analytics_record_path = value;
    } else {
      *error = "unknown argument: " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace cantiva::app_service
