#pragma once

#include <QString>
#include <optional>

namespace cantiva {

// Readers of the open API's answers, whose top-level "code" is the number 200 on success
// with the payload in "data". Each returns false (or nothing) for any other answer.

// "data"."accessToken" into |access_token|.
bool JStr2TunevaleAnonymous(const QString& body, QString& access_token);
// "data"."qrCodeUrl" and "data"."uniKey".
bool JStr2TunevaleQRCode(const QString& body, QString& url, QString& uni_key);

// What a QR sign-in poll answered: "data"."status" (0 when missing) and "data"."msg", and on
// kConfirmed the token pair of "data"."accessToken".
struct QrLoginReply {
  static constexpr int kConfirmed = 803;

  int status = 0;
  QString tips;
  QString access_token;
  QString refresh_token;
};
std::optional<QrLoginReply> ReadQrLoginReply(const QString& body);

}  // namespace cantiva
