#pragma once

#include <QImage>
#include <QList>

namespace cantiva {

// Where a waveform is drawn, in whole scene pixels: the audio content spans content_begin to
// content_end, and only the columns first_column to end_column (exclusive) are rendered, into
// an image of that width and `height` rows.
struct WaveformFrame {
  int content_begin = 0;
  int content_end = 0;
  int first_column = 0;
  int end_column = 0;
  int height = 0;
};

// Renders one or two channels of samples (-1 to 1) in the frame with one sample window per
// column: peaks when a column holds more than 50 samples, dots from 1 to 50, and joined
// points when zoomed in past one sample per column. Two channels share the height in a top
// and a bottom lane. Every pixel stays inside the image. A null image when nothing can be
// drawn: no columns, an empty content span, no samples, or more than two channels.
QImage RenderWaveform(const QList<QList<float>>& channels, const WaveformFrame& frame);

}  // namespace cantiva
