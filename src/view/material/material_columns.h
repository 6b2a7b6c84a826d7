#pragma once

#include <array>

namespace cantiva::material_columns {

// The columns that the header and the rows of both material lists share, left to right.
enum Column { kTitle, kStyle, kTempo, kBeat, kKey, kDuration, kAuthor, kColumnCount };

using Widths = std::array<int, kColumnCount>;

// The width of every column of the accompaniment list (|accompaniment|) or the rhythm-pattern
// list, in the header (|header|) or a row's containers; 0 hides a column.
Widths ColumnWidths(bool accompaniment, bool header);

}  // namespace cantiva::material_columns
