#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace Pdy {

// Byte-level reading and writing of the binary dictionary: little-endian integers, and
// character codes as a u16 or, behind the escape value 1, as a u32.
class DictReader {
 public:
  // Line numbers the corrupt-record diagnostics carry, one for a character's own reading and
  // one for a reading inside a word.
  static constexpr int kRecordSymbolLine = 270;
  static constexpr int kWordSymbolLine = 330;

  explicit DictReader(std::istream& in) : in_(in) {}

  // True when another record starts, that is when a byte is left.
  bool startRecord();
  // Bytes past the end of the file read as all ones, so a truncated record shows up as an
  // out-of-range symbol code.
  int readU16();
  int32_t readCode();
  // False, after the diagnostic on the error stream, for a symbol code of 8000 or more.
  bool checkSymbol(int symbol, int line) const;

 private:
  int readByte();
  uint32_t readU32();

  std::istream& in_;
  bool has_pending_byte_ = false;
  int pending_byte_ = 0;
};

inline constexpr uint16_t kWideCodeEscape = 1;

void AppendU16(std::string& out, uint16_t value);
void AppendCode(std::string& out, int32_t code);

}  // namespace Pdy
