#include "media/codec/ffmpeg_log.h"

#include <glog/logging.h>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>
#include <string>

namespace media {

namespace {

// FFmpeg's line prefix (the component in brackets) is kept; the buffer holds one line.
constexpr int kLineBytes = 1024;

void LogFfmpegLine(void* component, int level, const char* format, va_list arguments) {
  if (level > av_log_get_level()) return;
  char line[kLineBytes];
  int print_prefix = 1;
  av_log_format_line2(component, level, format, arguments, line, sizeof(line), &print_prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return;
  LOG(WARNING) << "FFmpeg: " << text;
}

}  // namespace

void RouteFfmpegLog() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    av_log_set_level(AV_LOG_ERROR);
    av_log_set_callback(&LogFfmpegLine);
  });
}

}  // namespace media
