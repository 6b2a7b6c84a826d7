/*
 * Follows the playing position through a work and tells the audio control which notes to start and
 * stop. Between calls, sounding_ keeps at most one note per track id, which prevents a repeated
 * start on later ticks.
 */
#include "sounding_notes.h"

#include "view/edit/audio/audio_control.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

void SoundingNotes::PlayBackTime(const Work& work, int tick) {
  AudioControl* control = AudioControl::instance();
  for (const std::shared_ptr<const Track>& track : work.GetAllSingTrack()) {
    auto sing_track = std::dynamic_pointer_cast<const SingTrack>(track);
    if (!sing_track) continue;
    for (const std::shared_ptr<const Pattern>& base : sing_track->patterns()) {
      auto pattern = std::dynamic_pointer_cast<const SingPattern>(base);
      if (!pattern) continue;
      for (const std::shared_ptr<const Note>& note : pattern->notes()) {
        if (!note->is_valid()) continue;
        const int start = pattern->real_pos() + note->pos();
        // Both ends are exclusive: a note starting at 480 with duration 240 matches ticks 481 to
        // 719.
        if (start < tick && tick < start + note->dur()) {
          if (!sounding_.contains(track->id())) {
            control->NoteOn(track->audio_track_id(), note->pitch());
            sounding_.insert(track->id(), note);
          }
          break;
        }
        auto held = sounding_.find(track->id());
        if (held != sounding_.end() &&
            pattern->real_pos() + held.value()->pos() + held.value()->dur() < tick) {
          control->NoteOff(track->audio_track_id(), held.value()->pitch());
          // Erased only after the stop is sent, since the pitch is read through this iterator.
          sounding_.erase(held);
        }
      }
    }
  }
}

}  // namespace cantiva
