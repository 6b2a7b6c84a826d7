#pragma once

#include <QString>

namespace cantiva {

// A number as the history shows it (volumes, pans, tempos): general notation with at most 6
// significant digits and no trailing zeros ("0.7", "120", "1e-07").
QString HistoryNumber(double value);

}  // namespace cantiva
