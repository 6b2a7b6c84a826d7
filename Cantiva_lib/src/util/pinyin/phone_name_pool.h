#pragma once

#include <QByteArray>

namespace cantiva {

// |name| as a byte array over a process-wide copy that is never freed. Phone names are a few
// dozen short texts, and a byte array over memory that never goes away is copied and dropped
// without touching a reference count, which is most of what handing out phones costs.
QByteArray PooledPhoneName(const QByteArray& name);

}  // namespace cantiva
