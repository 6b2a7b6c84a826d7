/*
 * Reads and appends the low-byte-first numbers of dictionary records. A code takes two bytes, or
 * the escape followed by four, so readCode and AppendCode must change together. Only startRecord
 * reports the end of input; inside a record, readByte supplies 0xFF for missing bytes.
 */
#include "util/pinyin/dict_record_io.h"

#include <iostream>

#include "util/pinyin/ch_symbol.h"

namespace Pdy {

// Detecting the end consumes a byte, which is kept for the next readByte so that the record loses
// nothing.
bool DictReader::startRecord() {
  const int first = in_.get();
  if (first == std::istream::traits_type::eof()) return false;
  has_pending_byte_ = true;
  pending_byte_ = first;
  return true;
}

int DictReader::readByte() {
  if (has_pending_byte_) {
    has_pending_byte_ = false;
    return pending_byte_;
  }
  const int byte = in_.get();
  return byte == std::istream::traits_type::eof() ? 0xFF : byte;
}

int DictReader::readU16() {
  // Read in its own statement, because the operands of | have no fixed evaluation order.
  const int low = readByte();
  return low | (readByte() << 8);
}

uint32_t DictReader::readU32() {
  const uint32_t low = static_cast<uint32_t>(readU16());
  return low | (static_cast<uint32_t>(readU16()) << 16);
}

int32_t DictReader::readCode() {
  const int code = readU16();
  if (code != kWideCodeEscape) return code;
  return static_cast<int32_t>(readU32());
}

bool DictReader::checkSymbol(int symbol, int line) const {
  if (symbol < kSymbolSlotCount) return true;
  std::cerr << "Corrupted dictionary (phonetic symbol code out of range): " << symbol << " at line "
            << line << std::endl;
  return false;
}

void AppendU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void AppendCode(std::string& out, int32_t code) {
  // Code 1 itself is the escape, so it takes the wide form as well.
  if (code <= 0xFFFF && code != kWideCodeEscape) {
    AppendU16(out, static_cast<uint16_t>(code));
    return;
  }
  // Code 0x1F600 becomes the values 1, 0xF600 and 0x0001, the low half first as readU32 expects.
  const auto wide = static_cast<uint32_t>(code);
  AppendU16(out, kWideCodeEscape);
  AppendU16(out, static_cast<uint16_t>(wide & 0xFFFF));
  AppendU16(out, static_cast<uint16_t>(wide >> 16));
}

}  // namespace Pdy
