/*
 * Turns the program's arguments into ServiceOptions and later carries those options over to a
 * running service's control. ParseCommandLine only checks and records values; ApplyScript acts on
 * them, so the singer file is not opened before then. The first bad argument ends the parse with a
 * message, and values recorded before it stay in the options.
 */
#include "command_line.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace cantiva::synth {
namespace {

// The whole text must be a number within min..max, so "12x", an empty text and an overflowing
// number all give nullopt.
std::optional<int> ParseInt(std::string_view text, int min, int max) {
  int value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

// Keeps empty parts and returns at least one, which is why callers may read parts[0]: "a::b" gives
// "a", "" and "b". The views point into the caller's text.
std::vector<std::string_view> SplitColons(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto colon = text.find(':');
    parts.push_back(text.substr(0, colon));
    if (colon == std::string_view::npos) return parts;
    text.remove_prefix(colon + 1);
  }
}

bool ParseFailure(std::string_view value, ServiceOptions* options, std::string* error) {
  const auto parts = SplitColons(value);
  const auto method = parts.empty() ? std::nullopt : ParseSynthMethod(parts[0]);
  // The range covers the gRPC error codes; 0 is OK and would not be a failure. "FetchWave:14:3"
  // yields code 14 with an interval of 3.
  const auto code = parts.size() >= 2 ? ParseInt(parts[1], 1, 16) : std::nullopt;
  const auto every = parts.size() == 3 ? ParseInt(parts[2], 1, 1 << 30) : std::optional<int>(1);
  if (!method || !code || !every || parts.size() > 3) {
    *error = "bad --fail value \"" + std::string(value) + "\"";
    return false;
  }
  options->failures.push_back({*method, {static_cast<grpc::StatusCode>(*code), *every, {}}});
  return true;
}

bool ParseDelay(std::string_view value, ServiceOptions* options, std::string* error) {
  const auto parts = SplitColons(value);
  const auto method = ParseSynthMethod(parts[0]);
  const auto ms = parts.size() == 2 ? ParseInt(parts[1], 0, 600000) : std::nullopt;
  if (!method || !ms) {
    *error = "bad --delay value \"" + std::string(value) + "\"";
    return false;
  }
  options->delays.push_back({*method, std::chrono::milliseconds(*ms)});
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, ServiceOptions* options,
                      std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options->help = true;
      continue;
    }
    const auto equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Without an equals sign the next argument becomes the value, even if it looks like an
      // option. A name at the very end gets an empty value, which each of the options below
      // refuses.
      value = args[++i];
    }
    bool ok = false;
    if (name == "--port") {
      const auto port = ParseInt(value, 0, 65535);
      if (port) options->port = *port;
      ok = port.has_value();
      if (!ok) *error = "bad --port value \"" + std::string(value) + "\"";
    } else if (name == "--fail") {
      ok = ParseFailure(value, options, error);
    } else if (name == "--delay") {
      ok = ParseDelay(value, options, error);
    } else if (name == "--singers-from") {
      options->singers_from = value;
      ok = !value.empty();
      if (!ok) *error = "--singers-from needs a file";
    } else {
      *error = "unknown argument \"" + std::string(arg) + "\"";
    }
    if (!ok) return false;
  }
  return true;
}

bool ApplyScript(const ServiceOptions& options, SynthServiceControl* control, std::string* error) {
  for (const auto& [method, rule] : options.failures) control->FailMethod(method, rule);
  for (const auto& [method, delay] : options.delays) control->SetDelay(method, delay);
  if (options.singers_from.empty()) return true;
  // The failures and delays are already set by now and remain so if this read fails.
  auto fonts = FontsOfServiceConfig(options.singers_from, error);
  if (!fonts) return false;
  control->known_singers().Set(std::move(*fonts));
  return true;
}

}  // namespace cantiva::synth
