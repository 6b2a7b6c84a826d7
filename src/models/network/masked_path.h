#pragma once

#include <QString>
#include <QStringList>

namespace cantiva {

// |text| with every occurrence of each secret (as is, or percent-encoded) replaced by "***".
QString MaskSecrets(QString text, const QStringList& secrets);

// The path of |url| for a log line, with every occurrence of each secret (as sent, or
// percent-encoded) replaced by "***". The query and the host are left out.
QString MaskedPath(const QString& url, const QStringList& secrets);

}  // namespace cantiva
