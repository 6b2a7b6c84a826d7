#pragma once

#include <QString>

namespace cantiva {

// Readers of the open API's answers, whose top-level "code" is the number 200 on success
// with the payload in "data". Each returns false for any other answer.

// "data"."accessToken" into |access_token|.
bool JStr2TunevaleAnonymous(const QString& body, QString& access_token);
// "data"."qrCodeUrl" and "data"."uniKey".
bool JStr2TunevaleQRCode(const QString& body, QString& url, QString& uni_key);
// "data"."status" (0 when missing) and "data"."msg"; on status 803 stores the token pair of
// "data"."accessToken" in the account. True only for 803; an answer whose "code" is not 200
// leaves |tips| and |status| as they were and logs a warning.
bool JStr2TunevaleQRReuslt(const QString& body, QString& tips, int& status);

}  // namespace cantiva
