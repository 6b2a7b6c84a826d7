#pragma once

#include <QByteArray>
#include <QFile>
#include <optional>
#include <utility>
#include <vector>

#include "util/pinyin/pinyin_service.h"

namespace cantiva {

using PhoneRows = std::vector<std::pair<QByteArray, PhoneNames>>;
using IdRows = std::vector<std::pair<QByteArray, int32_t>>;

// The rows of a syllable-to-phone document in document order: the syllable key (the "to"
// text without its tone and blanks) and the three phones of "from". Nothing when the file
// cannot be opened (logged) or does not parse.
std::optional<PhoneRows> ReadPhoneMapRows(QFile& file);

// The phones of a phone-set document in document order: "name" and the decimal "id". The
// first child of the root describes the syllable structure and is no phone; a phone whose id
// is not a decimal number is left out with a warning.
std::optional<IdRows> ReadPhoneSetRows(QFile& file);

}  // namespace cantiva
