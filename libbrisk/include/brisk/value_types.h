#pragma once

#include <QString>

#include "brisk/brisk_export.h"

namespace Brisk {

// A .NET DateTime word: bits 0 to 61 hold the signed tick count (100 ns units), bits 62
// and 63 the kind. The word is kept whole so that it is written back unchanged.
class BRISK_EXPORT DateTime {
 public:
  DateTime() = default;
  explicit DateTime(unsigned long long word);

  unsigned long long word() const { return word_; }
  long long ticks() const;
  // 0 unspecified, 1 UTC, 2 local; both kind bits set also answers 0.
  int kind() const;

  bool operator==(const DateTime& other) const { return word_ == other.word_; }

 private:
  unsigned long long word_ = 0;
};

// A decimal number kept as the text the stream carries; it is never parsed.
class BRISK_EXPORT Decimal {
 public:
  Decimal() = default;
  explicit Decimal(const QString& text) : text_(text) {}
  explicit Decimal(QString&& text) : text_(std::move(text)) {}

  const QString& text() const { return text_; }

  bool operator==(const Decimal& other) const { return text_ == other.text_; }

 private:
  QString text_;
};

// A .NET TimeSpan: a signed tick count in 100 ns units.
class BRISK_EXPORT TimeSpan {
 public:
  TimeSpan() = default;
  explicit TimeSpan(long long ticks) : ticks_(ticks) {}

  long long ticks() const { return ticks_; }

  bool operator==(const TimeSpan& other) const { return ticks_ == other.ticks_; }

 private:
  long long ticks_ = 0;
};

}  // namespace Brisk
