#pragma once

#include <QString>
#include <QStringList>

namespace cantiva {

// The project a desktop's "open with" passes on the command line ("cantiva song.mela3"):
// the first of |arguments| after the program's own name that is neither an option nor the
// folder after "--screenshot" and names an existing file, made absolute. Empty when none.
QString ProjectPathFromArguments(const QStringList& arguments);

}  // namespace cantiva
