#pragma once

namespace cantiva::import_midi_columns {

// The columns that the list header and every row of the MIDI import list share.
inline constexpr int kRowMargin = 12;
inline constexpr int kCheckWidth = 50;
inline constexpr int kNameWidth = 130;

}  // namespace cantiva::import_midi_columns
