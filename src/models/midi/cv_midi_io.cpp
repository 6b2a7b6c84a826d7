/*
 * Joins the current song to the MIDI reader and writer, fetching the song anew on each call and
 * keeping nothing between calls.
 */
#include "models/midi/cv_midi_io.h"

#include <QFile>

#include "models/work/user_work_center.h"
#include "works/midi/midi_song_reader.h"
#include "works/midi/midi_song_writer.h"

namespace cantiva {

bool CvMidiIo::exportMidi(const QString& path) {
  const auto work = UserWorkCenter::instance()->GetCurWork();
  // Without a current song the writer is not called, so no file is touched.
  return work && WriteSongAsMidi(*work, QFile::encodeName(path).toStdString());
}

bool CvMidiIo::checkHasNoteInfo() {
  const auto work = UserWorkCenter::instance()->GetCurWork();
  return work && HasNotesToExport(*work);
}

std::shared_ptr<MidiProject> CvMidiIo::praseMidi(const QString& path, int pos, int start, int end,
                                                 bool clip, QString* refusal) {
  QFile file(path);
  // Returns before the reader runs, so refusal is left as the caller set it.
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  MidiPlacement placement{pos, start, end, clip, std::nullopt};
  if (clip) {
    const auto work = UserWorkCenter::instance()->GetCurWork();
    // first_bpm stays empty without a song or tempo.
    if (work && work->TempoSize() > 0) placement.first_bpm = work->GetTempoByIndex(0)->tempo();
  }
  return ReadMidiProject(file.readAll(), placement, refusal);
}

}  // namespace cantiva
