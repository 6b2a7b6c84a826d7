/*
 * Declares the command-line parser and the usage text that describes its options. Arguments become
 * a ServiceOptions, the struct from which AppService is constructed.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "app_service.h"

namespace cantiva::app_service {

// Names the same four options that ParseCommandLine() accepts, so a change to one needs a change
// to the other. Values must be joined with '=', as a bare "--port" is rejected as unknown.
inline constexpr char kUsage[] =
    "usage: cantiva-app-service [--config=FILE] [--port=N] [--record=FILE] "
    "[--analytics-record=FILE]\n"
    "  --config            JSON file of users, singers, sounds, updates, servers, tasks and\n"
    "                      per-path scripts; read again whenever it changes. Without it the\n"
    "                      service serves the local world in\n"
    "                      $XDG_DATA_HOME/Cantiva/local-world, made there on first use\n"
    "  --port              port on 127.0.0.1 to listen on; 0 (the default) picks a free one\n"
    "  --record            append one JSON line per request received\n"
    "  --analytics-record  append the lines posted to /sa\n";

// Parses the arguments after the program name; false with |error| set on bad input.
bool ParseCommandLine(const QStringList& args, ServiceOptions* options, QString* error);

}  // namespace cantiva::app_service
