#include <JlCompress.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "audio_probe.h"
#include "cantiva_model.pb.h"
#include "program_run.h"
#include "util/command_line.h"
#include "view/edit/audio/decibels.h"
#include "wav_reader.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

constexpr char kTemplate[] = "template_projects_v2/数星星/数星星.mela3";
constexpr double kMaxCents = 15.0;
constexpr char kTemplatesFolder[] = "template_projects_v2";
constexpr int kTemplateCount = 9;
// Each template is measured on its opening notes: the gains are the same over the whole song,
// and nine whole songs rendered three times each take minutes under the sanitizers.
constexpr int kOpeningNotes = 4;
// The clip's first and last moments are left out of its loudness: the engine's resampling
// smears its edges.
constexpr double kEdgeSeconds = 0.1;
constexpr double kAccompanimentToleranceDb = 1.0;
// The vocals of two renders differ by the track gain alone (the service sings the same).
constexpr double kVoiceToleranceDb = 0.05;

double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

double MidiHz(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

class RenderToolTest : public ::testing::Test {
 protected:
  // The program inherits the suppressions of third-party code (read by ThreadSanitizer
  // builds only).
  static void SetUpTestSuite() {
    qputenv("TSAN_OPTIONS", "halt_on_error=1 suppressions=" CANTIVA_SANITIZER_DIR "/tsan.supp");
  }

  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_FALSE(JlCompress::extractDir(CANTIVA_TEMPLATES_ZIP, folder_.path()).isEmpty());
    song_ = folder_.filePath(kTemplate);
  }

  // The template's project changed by `change`, written beside it under `name`.
  QString ChangedTemplate(const QString& name,
                          const std::function<void(proto::AppModel&)>& change) {
    QFile file(song_);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    proto::AppModel model;
    EXPECT_TRUE(model.ParseFromString(file.readAll().toStdString()));
    change(model);
    const QString path = QFileInfo(song_).dir().filePath(name);
    QFile changed(path);
    EXPECT_TRUE(changed.open(QIODevice::WriteOnly));
    const std::string bytes = model.SerializeAsString();
    changed.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  // The left channel of `song` rendered into `output`, a WAV file.
  test::DecodedAudio RenderedLeft(const QString& song, const QString& output) {
    const auto run = Render(song, output);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const test::WavContents wav = test::ReadWav(output.toStdString());
    EXPECT_GT(wav.channels, 0) << output.toStdString() << ": " << run.err.toStdString();
    return {"wav", wav.sample_rate, wav.channels > 0 ? wav.channel(0) : std::vector<float>()};
  }

  static QString Saved(const std::shared_ptr<Work>& work, const QString& path) {
    EXPECT_TRUE(ProjectFileManager().WriteWorkFile(work, path));
    return path;
  }

  test::ProgramRun Render(const QString& song, const QString& output) {
    return test::RunProgram(CANTIVA_RENDER_PATH, {song, output});
  }

  QTemporaryDir folder_;
  QString song_;
};

// The template's accompaniment is left out, so that each sung note can be measured alone.
TEST_F(RenderToolTest, SungNotesSoundAtTheirPitchesAndTimes) {
  const auto work = cli::OpenSongFile(song_);
  ASSERT_TRUE(work);
  for (int index = work->TrackSize() - 1; index >= 0; --index) {
    if (!std::dynamic_pointer_cast<SingTrack>(work->GetTrackByIndex(index))) {
      work->RemoveTrack(index);
    }
  }
  const QString voice_only = folder_.filePath("voice.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(work, voice_only));
  const QString output = folder_.filePath("voice.wav");
  const auto run = Render(voice_only, output);
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  QFile rendered(output);
  ASSERT_TRUE(rendered.open(QIODevice::ReadOnly));
  const auto audio = test::DecodeAudio(rendered.readAll().toStdString());
  ASSERT_TRUE(audio);

  int measured = 0;
  for (const auto& pattern : work->GetAllSingPattern()) {
    for (const auto& note : std::static_pointer_cast<SingPattern>(pattern)->notes()) {
      const int start = pattern->real_pos() + note->pos();
      const double begin = work->tempo_map().TickToSeconds(start);
      const double end = work->tempo_map().TickToSeconds(start + note->dur());
      // The middle of the note, past its consonant and before the next one's.
      const double hz =
          test::EstimatePitchHz(*audio, begin + 0.4 * (end - begin), begin + 0.8 * (end - begin));
      EXPECT_NEAR(Cents(hz, MidiHz(note->pitch())), 0.0, kMaxCents)
          << "note at " << begin << " s: " << hz << " Hz";
      ++measured;
    }
  }
  EXPECT_GT(measured, 4);
}

TEST_F(RenderToolTest, TheWholeSongBecomesFilesFfprobeAccepts) {
  for (const char* name : {"song.mp3", "song.m4a", "song.wav"}) {
    const QString output = folder_.filePath(name);
    const auto run = Render(song_, output);
    ASSERT_EQ(run.exit_code, 0) << name << ": " << run.err.toStdString();
    const auto probe = test::RunProgram(
        "ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", output});
    EXPECT_EQ(probe.exit_code, 0) << name << ": " << probe.err.toStdString();
    EXPECT_GT(probe.out.trimmed().toDouble(), 1.0) << name;
  }
}

// Each template renders with its accompaniment at its track's gain (and the master's), and
// with its vocals at theirs: the accompaniment is the difference between the song and the song with
// that track muted, the vocals' gain the ratio between the muted song and the same at 0 dB.
TEST_F(RenderToolTest, EveryTemplateSoundsAtItsTrackGains) {
  const QStringList names =
      QDir(folder_.filePath(kTemplatesFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(names.size(), kTemplateCount);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString folder = folder_.filePath(kTemplatesFolder) + "/" + name;
    const QString song = folder + "/" + name + ".mela3";
    const auto work = cli::OpenSongFile(song);
    ASSERT_TRUE(work);
    ASSERT_EQ(work->TrackSize(), 2);
    const auto voice = std::dynamic_pointer_cast<SingTrack>(work->GetTrackByIndex(0));
    const auto accompaniment = std::dynamic_pointer_cast<AudioTrack>(work->GetTrackByIndex(1));
    ASSERT_TRUE(voice && accompaniment);
    const auto clip = std::static_pointer_cast<AudioPattern>(accompaniment->patterns().front());
    const float voice_db = voice->volume();
    const auto sung_pattern = std::static_pointer_cast<SingPattern>(voice->patterns().front());
    while (sung_pattern->notes().size() > kOpeningNotes) {
      sung_pattern->RemoveNote(sung_pattern->notes().last());
    }
    const auto& last = sung_pattern->notes().last();
    const int opening_end = sung_pattern->real_pos() + last->pos() + last->dur();
    for (const std::shared_ptr<Pattern>& pattern :
         {std::shared_ptr<Pattern>(sung_pattern), std::shared_ptr<Pattern>(clip)}) {
      pattern->set_play_dur(opening_end - pattern->real_pos() - pattern->play_pos());
    }

    const auto full = RenderedLeft(Saved(work, folder + "/full.mela3"), folder + "/full.wav");
    accompaniment->set_mute(true);
    const auto sung = RenderedLeft(Saved(work, folder + "/sung.mela3"), folder + "/sung.wav");
    voice->set_volume(0.0f);
    const auto at_0_db = RenderedLeft(Saved(work, folder + "/0db.mela3"), folder + "/0db.wav");
    ASSERT_TRUE(full.sample_rate > 0 && sung.sample_rate > 0 && at_0_db.sample_rate > 0);

    QFile clip_file(clip->file_path());
    ASSERT_TRUE(clip_file.open(QIODevice::ReadOnly));
    const auto clip_alone = test::DecodeAudio(clip_file.readAll().toStdString());
    ASSERT_TRUE(clip_alone);
    const double clip_end =
        work->tempo_map().TickToSeconds(clip->real_pos() + clip->play_pos() + clip->play_dur());
    test::DecodedAudio heard = full;
    for (size_t i = 0; i < heard.samples.size(); ++i) heard.samples[i] -= sung.samples.at(i);
    const double from = kEdgeSeconds;
    const double to = clip_end - kEdgeSeconds;
    const double gain =
        DecibelsToGain(accompaniment->volume()) * DecibelsToGain(work->master().volume());
    EXPECT_NEAR(
        Decibels(test::Loudness(heard, from, to) / (gain * test::Loudness(*clip_alone, from, to))),
        0.0, kAccompanimentToleranceDb);

    const double end = static_cast<double>(sung.samples.size()) / sung.sample_rate;
    EXPECT_NEAR(Decibels(test::Loudness(sung, 0, end) / test::Loudness(at_0_db, 0, end)), voice_db,
                kVoiceToleranceDb);
  }
}

TEST_F(RenderToolTest, FailuresExitNonZeroWithAReason) {
  const QString newer =
      ChangedTemplate("newer.mela3", [](proto::AppModel& model) { model.set_version("9.0"); });
  // Tempos are stored in hundredths of a beat per minute.
  const QString slow = ChangedTemplate(
      "slow.mela3", [](proto::AppModel& model) { model.mutable_tempo_list(0)->set_tempo(2000); });
  const QString empty =
      ChangedTemplate("empty.mela3", [](proto::AppModel& model) { model.clear_track_list(); });
  const QString out = folder_.filePath("out.wav");
  struct Case {
    QStringList arguments;
    int exit_code;
    QString reason;
  };
  const Case cases[] = {
      {{song_}, 2, "usage: cantiva-render"},
      {{folder_.filePath("missing.mela3"), out}, 1, "error 1: 文件不存在"},
      {{newer, out}, 1, "error 6: 版本不匹配"},
      {{slow, out}, 1, "error 7: BPM不符合规范"},
      {{empty, out}, 1, "没有可演唱或播放的内容"},
      {{song_, folder_.filePath("out.xyz")}, 1, "不支持的导出格式"},
      // Nothing listens there, so every call fails.
      {{song_, out, "--service", "127.0.0.1:1"}, 1, "导出失败"},
  };
  for (const Case& failure : cases) {
    const auto run = test::RunProgram(CANTIVA_RENDER_PATH, failure.arguments);
    const QString err = QString::fromUtf8(run.err);
    EXPECT_EQ(run.exit_code, failure.exit_code) << failure.arguments.join(' ').toStdString();
    EXPECT_TRUE(err.contains(failure.reason)) << run.err.toStdString();
    EXPECT_FALSE(err.contains("打开模版工程失败") || err.contains("无法写入"))
        << run.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(out));
}

// A write that fails (a file-size limit, a device that takes nothing) exits 1 with the write
// failure; the earlier output stays byte for byte and no temporary file is left beside it.
TEST_F(RenderToolTest, AFailedWriteExitsOneAndKeepsTheEarlierOutput) {
  const QString output = folder_.filePath("out.wav");
  {
    QFile earlier(output);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
  }
  const QStringList before = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
  const QString device = folder_.filePath("full.wav");
  ASSERT_TRUE(QFile::link("/dev/full", device));
  const test::ProgramRun runs[] = {
      test::RunProgram("bash", {"-c", "ulimit -f 64 && exec \"$0\" \"$1\" \"$2\"",
                                CANTIVA_RENDER_PATH, song_, output}),
      Render(song_, device),
  };
  for (const auto& run : runs) {
    EXPECT_EQ(run.exit_code, 1) << run.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.err).contains("导出失败：无法写入")) << run.err.toStdString();
  }
  QFile kept(output);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "earlier");
  QStringList after = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  after.removeAll("full.wav");
  EXPECT_EQ(after, before);
}

// SIGTERM while the mix is being written ends the run by that signal and removes the temporary
// file; the earlier output stays byte for byte.
TEST_F(RenderToolTest, AnInterruptedExportLeavesNoFileAndTheEarlierOutput) {
  // The slowest tempo the song may have makes the export long enough to be caught writing.
  const QString slow = ChangedTemplate("slowest.mela3", [](proto::AppModel& model) {
    model.mutable_tempo_list(0)->set_tempo(3000);
  });
  QTemporaryDir target_folder;
  ASSERT_TRUE(target_folder.isValid());
  const QString output = target_folder.filePath("out.wav");
  {
    QFile earlier(output);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
  }
  const auto names = [&] {
    return QDir(target_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  };
  const auto writing = [&] { return !names().filter(".partial").isEmpty(); };
  QProcess run;
  run.start(CANTIVA_RENDER_PATH, {slow, output});
  ASSERT_TRUE(run.waitForStarted());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!writing() && run.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(writing()) << "the run ended before writing: "
                         << run.readAllStandardError().toStdString();
  run.terminate();
  ASSERT_TRUE(run.waitForFinished(60000));
  EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
  QFile kept(output);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "earlier");
  EXPECT_EQ(names(), QStringList({"out.wav"}));
}

}  // namespace
}  // namespace cantiva
