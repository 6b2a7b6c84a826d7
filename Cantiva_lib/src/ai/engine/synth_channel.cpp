/*
 * Opens the channel to a synthesis target and decides whether it speaks TLS or plaintext. The
 * target string is taken apart into hosts, each host is tested for being loopback, and
 * ChooseSynthTransport combines the answer with the settings. The test works on text alone and
 * resolves no names, so a target it can't read counts as remote and gets TLS.
 */
#include "ai/engine/synth_channel.h"

#include <arpa/inet.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace cantiva {
namespace {

// Where Debian, Fedora and the BSDs keep the system's trusted roots.
constexpr std::array<const char*, 3> kSystemRootBundles = {
    "/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt", "/etc/ssl/cert.pem"};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The host of "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address.
std::string HostOf(std::string_view address) {
  if (StartsWith(address, "[")) {
    const auto close = address.find(']');
    // An unclosed bracket gives an empty host, which IsLoopbackHost turns down.
    return close == std::string_view::npos ? std::string()
                                           : std::string(address.substr(1, close - 1));
  }
  const auto first_colon = address.find(':');
  if (first_colon == std::string_view::npos) return std::string(address);
  // A second colon means a bare IPv6 address, kept whole: "::1" stays "::1", while "localhost:80"
  // becomes "localhost".
  if (address.find(':', first_colon + 1) != std::string_view::npos) return std::string(address);
  return std::string(address.substr(0, first_colon));
}

bool IsLoopbackHost(const std::string& host) {
  if (Lower(host) == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    return std::memcmp(&v6, &in6addr_loopback, sizeof(v6)) == 0;
  }
  return false;
}

std::vector<std::string_view> SplitAddresses(std::string_view list) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  while (begin <= list.size()) {
    const auto comma = std::min(list.find(',', begin), list.size());
    parts.push_back(list.substr(begin, comma - begin));
    begin = comma + 1;
  }
  return parts;
}

std::string ReadFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

std::string RootCertificates(const SynthChannelSettings& settings) {
  // A configured file replaces the system bundles with no fallback to them, even when it can't be
  // read.
  if (!settings.root_certificates_file.empty()) return ReadFile(settings.root_certificates_file);
  for (const char* bundle : kSystemRootBundles) {
    std::string pem = ReadFile(bundle);
    if (!pem.empty()) return pem;
  }
  return {};
}

}  // namespace

bool IsLoopbackTarget(const std::string& target) {
  std::string_view rest(target);
  if (StartsWith(rest, "ipv4:") || StartsWith(rest, "ipv6:")) {
    const auto addresses = SplitAddresses(rest.substr(5));
    return std::all_of(addresses.begin(), addresses.end(),
                       [](std::string_view a) { return IsLoopbackHost(HostOf(a)); });
  }
  if (StartsWith(rest, "dns:")) {
    rest.remove_prefix(4);
    // A named DNS server could answer anything for "localhost"; only the system resolver counts.
    if (StartsWith(rest, "//")) {
      if (!StartsWith(rest, "///")) return false;
      rest.remove_prefix(3);
    }
  }
  // A slash or comma left here belongs to a form not handled above, such as a "unix:/path" target.
  if (rest.empty() || rest.find_first_of("/,") != std::string_view::npos) return false;
  return IsLoopbackHost(HostOf(rest));
}

SynthTransport ChooseSynthTransport(const std::string& target,
                                    const SynthChannelSettings& settings) {
  return settings.plaintext_on_loopback && IsLoopbackTarget(target) ? SynthTransport::kPlaintext
                                                                    : SynthTransport::kTls;
}

std::shared_ptr<grpc::Channel> CreateSynthChannel(const std::string& target,
                                                  const SynthChannelSettings& settings) {
  if (ChooseSynthTransport(target, settings) == SynthTransport::kPlaintext) {
    return grpc::CreateChannel(target, grpc::InsecureChannelCredentials());
  }
  grpc::SslCredentialsOptions tls;
  // When this is empty, gRPC looks for its own default roots.
  tls.pem_root_certs = RootCertificates(settings);
  return grpc::CreateChannel(target, grpc::SslCredentials(tls));
}

}  // namespace cantiva
