#pragma once

#include <QWidget>
#include <memory>

namespace cantiva::gallery {

// The editor's top tool bar over a song of its own: stopped, playing, with several tempos
// (the tempo field locked) and during a MIDI count-in.
std::unique_ptr<QWidget> TopBarStopped();
std::unique_ptr<QWidget> TopBarPlaying();
std::unique_ptr<QWidget> TopBarSeveralTempos();
std::unique_ptr<QWidget> TopBarCountIn();

}  // namespace cantiva::gallery
