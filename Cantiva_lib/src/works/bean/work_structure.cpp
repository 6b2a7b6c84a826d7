#include "works/bean/work_structure.h"

#include <algorithm>
#include <utility>

#include "works/bean/time_base.h"

namespace cantiva {

namespace {

// Time-signature parts below 1 would make bar and beat arithmetic divide by zero.
int AtLeastOne(int value) { return std::max(1, value); }

}  // namespace

Tempo::Tempo(int pos, float tempo) : pos_(pos), tempo_(tempo) { CalculateCoe(); }

void Tempo::set_tempo(float tempo) {
  tempo_ = tempo;
  CalculateCoe();
}

void Tempo::CalculateCoe() {
  // Single precision on purpose: stored songs were timed with this rounding.
  const float ticks_per_second = tempo_ / 60.0f * static_cast<float>(kTicksPerQuarter);
  coefficient_ = ticks_per_second;
}

Beat::Beat(int bar_index, int x, int y)
    : bar_index_(bar_index), x_(AtLeastOne(x)), y_(AtLeastOne(y)) {}

void Beat::set_x(int x) { x_ = AtLeastOne(x); }

void Beat::set_y(int y) { y_ = AtLeastOne(y); }

Tone::Tone(int bar_index, QString tone) : bar_index_(bar_index), tone_(std::move(tone)) {}

SongMark::SongMark(int pos, QString mark) : pos_(pos), mark_(std::move(mark)) {}

}  // namespace cantiva
