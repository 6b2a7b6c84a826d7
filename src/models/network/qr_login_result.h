#pragma once

#include <QString>

namespace cantiva {

// Reads a QR sign-in poll's answer (ReadQrLoginReply): "data"."status" into |status| and
// "data"."msg" into |tips|; on status 803 stores the token pair in the account. True only for
// 803; an answer whose "code" is not 200 leaves |tips| and |status| as they were and logs a
// warning.
bool JStr2TunevaleQRReuslt(const QString& body, QString& tips, int& status);

}  // namespace cantiva
