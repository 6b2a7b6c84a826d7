// Until the application shell exists, the program writes a song's summary to the log on the
// standard error stream: the song file given on the command line (any kind the project
// reader accepts), or a short song built in memory.
//
//   cantiva [FILE]
//
// A file that cannot be opened prints the read error's code and text and exits with 1.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <memory>

#include "font_aliases.h"
#include "models/hub/services_shut_down.h"
#include "util/command_line.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/time_base.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace {

std::shared_ptr<cantiva::Work> BuildDemoSong() {
  auto work = std::make_shared<cantiva::Work>();
  work->AddTempo(0, 120);
  work->AddBeat(0, 4, 4);
  work->AddTone(0, QStringLiteral("C大调"));
  work->set_duration(7680);

  auto track = std::make_shared<cantiva::SingTrack>();
  track->set_name(QStringLiteral("主唱"));
  auto pattern = std::make_shared<cantiva::SingPattern>(0, 3840);
  // One quarter note each.
  const struct {
    int pitch;
    const char* lyric;
    const char* pronouncing;
  } sung[] = {{60, "你", "ni"}, {62, "好", "hao"}, {64, "世", "shi"}, {65, "界", "jie"}};
  int pos = 0;
  for (const auto& syllable : sung) {
    auto note = std::make_shared<cantiva::Note>(pos, cantiva::kTicksPerQuarter, syllable.pitch);
    note->set_lyric(QString::fromUtf8(syllable.lyric));
    note->set_pronouncing(QString::fromUtf8(syllable.pronouncing));
    pattern->AddNote(note);
    pos += cantiva::kTicksPerQuarter;
  }
  track->AddPattern(pattern);
  work->AddTrack(track);
  work->MarkAllNotes();
  return work;
}

}  // namespace

int main(int argc, char** argv) {
  cantiva::cli::InitLogging(argv[0], google::GLOG_INFO);
  // Before the first text is laid out: Chinese texts use the program's own font aliases.
  if (const QString error = cantiva::fonts::InstallFontAliases(); !error.isEmpty()) {
    LOG(WARNING) << error.toStdString();
  }
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const std::shared_ptr<cantiva::Work> work =
      args.size() > 1 ? cantiva::cli::OpenSongFile(args[1]) : BuildDemoSong();
  if (work) work->Dump();
  // What the application shell does after its event loop ends.
  cantiva::ShutDownServices();
  google::ShutdownGoogleLogging();
  return work ? 0 : 1;
}
