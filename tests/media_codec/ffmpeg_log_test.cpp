#include "media/codec/ffmpeg_log.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include "log_capture.h"

namespace {

bool LoggedFfmpeg(const cantiva::test::LogCapture& log) {
  for (const auto& record : log.records()) {
    if (record.text.find("FFmpeg: ") != std::string::npos) return true;
  }
  return false;
}

TEST(FfmpegLog, ErrorsReachOurLogAsWarningsAndTheRestIsDropped) {
  media::RouteFfmpegLog();
  cantiva::test::LogCapture log;
  av_log(nullptr, AV_LOG_WARNING, "a warning\n");
  av_log(nullptr, AV_LOG_INFO, "a notice\n");
  EXPECT_FALSE(LoggedFfmpeg(log));
  av_log(nullptr, AV_LOG_ERROR, "cannot write %d bytes\n", 7);
  EXPECT_TRUE(log.Contains(google::GLOG_WARNING, "FFmpeg: cannot write 7 bytes"));
  EXPECT_FALSE(log.Contains(google::GLOG_ERROR, "cannot write"));
}

}  // namespace
