#pragma once

namespace cantiva {

class Vibrato;
class Work;

// Where a vibrato is evaluated, in one unit throughout (ticks for the curve, pixel columns for
// the preview): the span [start, end] and the note's length, which sets the oscillation's pace.
struct VibratoSpan {
  int start = 0;
  int end = 0;
  double note_length = 1;
};

// The pitch value `offset` units after the span's start: the oscillation of the vibrato at
// `tempo` beats per minute, shaped by its fade-in and fade-out, added to `base`. Always a
// finite number.
double VibratoLawValue(const Vibrato& vibrato, const VibratoSpan& span, int offset, double tempo,
                       double base);

// The beats per minute in force at a song tick; before the first tempo the first one holds,
// and a song without tempos runs at 120.
double TempoAt(const Work& work, int tick);

}  // namespace cantiva
