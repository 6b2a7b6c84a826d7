#pragma once

#include <QByteArray>
#include <QString>

namespace sensors_analytics {

// Posts |body| to the http or https |url| within |timeout_ms|; true on a 2xx status. |ca_pem|,
// when not empty, is the only set of certificates the server is checked against. The calling
// thread waits for the answer without running an event loop of its own.
bool PostLines(const QString& url, const QByteArray& body, const QByteArray& ca_pem,
               long timeout_ms);

}  // namespace sensors_analytics
