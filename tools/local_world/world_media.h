#pragma once

#include <QByteArray>
#include <QList>

// The local world's media, made by our own code so that nothing is taken from outside: every
// function is deterministic, so a file that is deleted comes back with the same bytes (and the
// same digest the configuration names).
namespace cantiva::local_world {

inline constexpr int kWorldSampleRate = 44100;

// One sung note: a MIDI pitch held for a number of beats.
struct WorldNote {
  int pitch;
  double beats;
};

// A 16-bit mono WAV file of |samples| (each in -1..1) at kWorldSampleRate.
QByteArray WavFile(const QList<float>& samples);

// A voice-like tone singing |notes| at |bpm|: a fundamental with falling harmonics, a slow
// vibrato and soft note edges.
QList<float> SungPhrase(const QList<WorldNote>& notes, double bpm);

// |bars| bars of 4/4 at |bpm|: a low kick on every beat, a click between beats and the
// chord of each bar's root (MIDI pitches, cycled) held underneath.
QList<float> DrumsAndChords(const QList<int>& roots, int bars, double bpm);

// A format-0 MIDI file at |bpm| holding |notes| one after another on channel 1.
QByteArray MidiFile(const QList<WorldNote>& notes, double bpm);

// A |size| x |size| PNG: a disc in the colour 0xRRGGBB with a lighter rim and a head and
// shoulders figure, on a transparent ground.
QByteArray AvatarPng(int size, quint32 rgb);

// A |width| x |height| PNG: a left-to-right blend of two 0xRRGGBB colours crossed by soft
// diagonal bands.
QByteArray BannerPng(int width, int height, quint32 from_rgb, quint32 to_rgb);

}  // namespace cantiva::local_world
