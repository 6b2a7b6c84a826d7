#pragma once

#include <QWidget>
#include <memory>

class QTemporaryDir;

namespace cantiva {
class UserWorkCenter;
}

namespace cantiva::gallery {

// Writes the track view's song (below) into the folder and opens it in the works centre, with
// its clips loaded as the engine would load them.
void OpenTrackFixtureSong(UserWorkCenter& works, const QTemporaryDir& folder);

// What the track view's showcase draws over its blocks.
enum class TrackOverlay {
  kNone,
  // The pattern menu of the first audio clip.
  kPatternMenu,
  // A rhythm pattern dragged over the rap track with its drop marker, and that row's menu.
  kRowMenuAndDrop,
};

// The track view over a song written to a project file by our own writer and opened from
// there: a singing track with a selected and a muted pattern, a rap track and an audio track.
// The blocks show notes, a fragment strip, waveforms in their three regimes, a transposed and a
// loading clip, under the overlay. The widget brings its own hub, song centre and transport,
// installed for as long as it lives.
std::unique_ptr<QWidget> MakeTrackShowcase(TrackOverlay overlay = TrackOverlay::kNone);

}  // namespace cantiva::gallery
