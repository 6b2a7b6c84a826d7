#include "media/codec/ffmpeg_log.h"

#include <glog/logging.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>

#include "media/codec/ffmpeg_api.h"

namespace media {

namespace {

// FFmpeg's line prefix (the component in brackets) is kept; the buffer holds one line.
constexpr int kLineBytes = 1024;

// The table the callback formats lines with; set before the callback is installed.
std::atomic<const FFmpegApi*> routedApi{nullptr};

void LogFfmpegLine(void* component, int level, const char* format, va_list arguments) {
  const FFmpegApi* api = routedApi.load();
  if (level > api->av_log_get_level()) return;
  char line[kLineBytes];
  int print_prefix = 1;
  api->av_log_format_line2(component, level, format, arguments, line, sizeof(line), &print_prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return;
  LOG(WARNING) << "FFmpeg: " << text;
}

}  // namespace

void RouteFfmpegLog(const FFmpegApi& api) {
  static std::once_flag installed;
  std::call_once(installed, [&api] {
    routedApi.store(&api);
    api.av_log_set_level(AV_LOG_ERROR);
    api.av_log_set_callback(&LogFfmpegLine);
  });
}

}  // namespace media
