#pragma once

#include <QWidget>
#include <memory>

namespace cantiva::gallery {

// The track view over a song written to a project file by our own writer and opened from
// there: a singing track with a selected and a muted pattern, a rap track and an audio track.
// The widget brings its own hub, song centre and transport, installed for as long as it lives.
std::unique_ptr<QWidget> MakeTrackShowcase();

}  // namespace cantiva::gallery
