// Feeds arbitrary bytes to the token listener's request-line reader. A pair it takes has two
// non-empty tokens, and only a line that names the login's state gives one.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "view/dialog/login/login_request.h"

namespace {
constexpr char kState[] = "0123456789abcdef0123456789abcdef";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto pair = cantiva::ParseTokenRequestLine(line, QString::fromLatin1(kState));
  if (!pair) return 0;
  if (pair->access_token.isEmpty() || pair->refresh_token.isEmpty()) std::abort();
  if (!line.contains(QByteArray("/") + kState + "/?token=")) std::abort();
  return 0;
}
