#pragma once

#include <QString>
#include <chrono>

namespace cantiva {

// The host part of a "host:port" endpoint (brackets of an IPv6 address removed); empty when
// there is none or it could be read as a command option.
QString EndpointHost(const QString& endpoint);

// Runs the system's "ping", found on PATH, with |host| as its one argument and no shell,
// standard error merged into its output; kills it when it has not ended within |timeout|.
// Returns what it printed so far, decoded as UTF-8: empty when there is no ping or no host.
// Blocks: pool threads only.
QString PingOutput(const QString& host, std::chrono::milliseconds timeout);

}  // namespace cantiva
