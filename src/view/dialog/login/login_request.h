#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace cantiva {

// The platform's token pair as the browser hands it back.
struct TunevaleTokenPair {
  QString access_token;
  QString refresh_token;
};

// Reads the token pair out of the request line of the browser's redirect. Only the login
// this dialog started counts: the request target must begin "/<state>/?token=". The access
// token is the value of the first query item, the refresh token that of the second (whatever
// its name); a value ends at its next "=" and is percent-decoded. Nothing for any other line,
// or when either value is empty.
std::optional<TunevaleTokenPair> ParseTokenRequestLine(const QByteArray& request_line,
                                                       const QString& state);

// A fresh state of 32 hexadecimal digits from the system's secure random source.
QString NewLoginState();

}  // namespace cantiva
