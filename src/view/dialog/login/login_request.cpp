/*
 * Makes the random state that marks one login, and reads the token pair out of a request line
 * carrying that same state. Parsing narrows the line from its target to the query items to their
 * values, and gives nothing as soon as one step fails.
 */
#include "view/dialog/login/login_request.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>
#include <array>

namespace cantiva {

namespace {

constexpr char kTokenMark[] = "/?token=";
constexpr char kTokenItem[] = "token=";
constexpr int kStateBytes = 16;

// The text between the first and the second "=" of a query item (or to its end).
QString ValueOf(const QString& item) {
  const QStringList parts = item.split(QLatin1Char('='));
  if (parts.size() < 2) return {};
  // Decoding comes after the split, so an encoded "=" survives: "token=a%3D" splits into "token"
  // and "a%3D", which decodes to "a=".
  return QUrl::fromPercentEncoding(parts.at(1).toUtf8());
}

}  // namespace

std::optional<TunevaleTokenPair> ParseTokenRequestLine(const QByteArray& request_line,
                                                       const QString& state) {
  const QString text = QString::fromUtf8(request_line);
  if (text.isEmpty() || state.isEmpty() || !text.contains(QLatin1Char(' ')) ||
      !text.contains(QLatin1String(kTokenMark))) {
    return std::nullopt;
  }
  QString target;
  for (const QString& part : text.split(QLatin1Char(' '))) {
    if (part.contains(QLatin1String(kTokenMark))) {
      target = part;
      break;
    }
  }
  const QString query_start = QLatin1Char('/') + state + QLatin1String("/?");
  if (!target.startsWith(query_start + QLatin1String(kTokenItem))) return std::nullopt;
  // With state "ab", the target "/ab/?token=x&r=y" is cut to "token=x&r=y" and gives the values
  // "x" and "y".
  const QStringList items = target.mid(query_start.size()).split(QLatin1Char('&'));
  if (items.size() < 2) return std::nullopt;
  TunevaleTokenPair pair{ValueOf(items.at(0)), ValueOf(items.at(1))};
  if (pair.access_token.isEmpty() || pair.refresh_token.isEmpty()) return std::nullopt;
  return pair;
}

QString NewLoginState() {
  // 16 bytes make four 32-bit words, and each byte becomes two hexadecimal digits.
  std::array<quint32, kStateBytes / sizeof(quint32)> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(words.data()), kStateBytes).toHex());
}

}  // namespace cantiva
