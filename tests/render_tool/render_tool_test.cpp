#include <JlCompress.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "audio_probe.h"
#include "program_run.h"
#include "util/command_line.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

constexpr char kTemplate[] = "template_projects_v2/小星星/小星星.mela3";
constexpr double kMaxCents = 15.0;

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

TEST_F(RenderToolTest, FailuresExitNonZeroWithAReason) {
  struct Case {
    QStringList arguments;
    int exit_code;
    QString reason;
  };
  const Case cases[] = {
      {{song_}, 2, "usage: cantiva-render"},
      {{folder_.filePath("missing.mela3"), folder_.filePath("out.wav")}, 1, "missing.mela3"},
      {{song_, folder_.filePath("out.xyz")}, 1, "不支持的导出格式"},
      // Nothing listens there, so every call fails.
      {{song_, folder_.filePath("out.wav"), "--service", "127.0.0.1:1"}, 1, "导出失败"},
  };
  for (const Case& failure : cases) {
    const auto run = test::RunProgram(CANTIVA_RENDER_PATH, failure.arguments);
    EXPECT_EQ(run.exit_code, failure.exit_code) << failure.arguments.join(' ').toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(failure.reason)) << run.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(folder_.filePath("out.wav")));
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

}  // namespace
}  // namespace cantiva
