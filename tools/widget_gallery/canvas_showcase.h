#pragma once

#include <QWidget>
#include <memory>

namespace cantiva::gallery {

// The editor canvas as the gallery shows it: a view on the beat grid (with the track view's
// overview bar) or on the cell grid, over a song of its own with the loop on, the playhead in
// mid-song and the last-play marker shown. The widget brings its own song, transport and song
// centre, installed for as long as it lives.
std::unique_ptr<QWidget> MakeCanvasShowcase(bool beat_grid);
// The track view's canvas zoomed far out over a long song.
std::unique_ptr<QWidget> MakeZoomedOutRulerShowcase();

}  // namespace cantiva::gallery
