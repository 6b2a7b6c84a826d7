#pragma once

#include <QWidget>
#include <memory>

namespace cantiva::gallery {

// The piano roll as the gallery shows it, over a song of its own: a singing pattern in notes
// mode with phone display and a breath-edit note, or a rap pattern in lyric edit mode.
std::unique_ptr<QWidget> MakePianoRollShowcase(bool lyric_edit);

}  // namespace cantiva::gallery
