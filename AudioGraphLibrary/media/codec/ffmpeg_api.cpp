/*
 * Fills a table of FFmpeg function pointers from four shared libraries opened at run time. The
 * function lists expand into one binding call per name, and OpenFFmpeg runs the four binders in
 * dependency order, stopping at the first failure. LoadFFmpeg does this once per process and hands
 * every caller the same result.
 */
#include "media/codec/ffmpeg_api.h"

#include <utility>

#include "lazy_library.h"
#include "media/codec/ffmpeg_log.h"

namespace media {

namespace {

// The soname of a library of major version `major`, as its headers state it.
#define CANTIVA_FFMPEG_SONAME(library, major) "lib" library ".so." AV_STRINGIFY(major)

// Uses the name both as the table slot and as the symbol to look up. It relies on the binders
// calling their parameters `library` and `api`.
#define CANTIVA_FFMPEG_BIND(name) library.Bind(api.name, #name);

void BindAvutil(lazy_library::LazyLibrary& library, FFmpegApi& api) {
  CANTIVA_AVUTIL_FUNCTIONS(CANTIVA_FFMPEG_BIND)
}

void BindSwresample(lazy_library::LazyLibrary& library, FFmpegApi& api) {
  CANTIVA_SWRESAMPLE_FUNCTIONS(CANTIVA_FFMPEG_BIND)
}

void BindAvcodec(lazy_library::LazyLibrary& library, FFmpegApi& api) {
  CANTIVA_AVCODEC_FUNCTIONS(CANTIVA_FFMPEG_BIND)
}

void BindAvformat(lazy_library::LazyLibrary& library, FFmpegApi& api) {
  CANTIVA_AVFORMAT_FUNCTIONS(CANTIVA_FFMPEG_BIND)
}

#undef CANTIVA_FFMPEG_BIND

using BindFunctions = void (*)(lazy_library::LazyLibrary&, FFmpegApi&);

// What the first load found, kept for every later call.
struct LoadedFFmpeg {
  std::unique_ptr<FFmpegApi> api;
  std::string error;
};

}  // namespace

FFmpegLibraryNames InstalledFFmpegLibraries() {
  // With a major version of 60, the avcodec entry becomes libavcodec.so.60.
  return {CANTIVA_FFMPEG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
          CANTIVA_FFMPEG_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
          CANTIVA_FFMPEG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
          CANTIVA_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)};
}

// `error` must not be null here, unlike in LoadFFmpeg.
std::unique_ptr<FFmpegApi> OpenFFmpeg(const FFmpegLibraryNames& names, std::string* error) {
  const std::pair<const char*, BindFunctions> libraries[] = {{names.avutil, &BindAvutil},
                                                             {names.swresample, &BindSwresample},
                                                             {names.avcodec, &BindAvcodec},
                                                             {names.avformat, &BindAvformat}};
  auto api = std::make_unique<FFmpegApi>();
  for (const auto& [soname, bind] : libraries) {
    lazy_library::LazyLibrary library(soname);
    bind(library, *api);
    if (!library.error().empty()) {
      *error = library.error();
      // The partly filled table is destroyed with `api`, so no caller sees empty slots.
      return nullptr;
    }
  }
  return api;
}

const FFmpegApi* LoadFFmpeg(std::string* error) {
  // Never freed: encoders and decoders held by other statics may still close through the table
  // while the process ends.
  static const LoadedFFmpeg* const loaded = [] {
    auto* result = new LoadedFFmpeg;
    result->api = OpenFFmpeg(InstalledFFmpegLibraries(), &result->error);
    if (result->api != nullptr) {
      // Done before the table reaches any caller, so the log routing and allocation limit already
      // hold at the first decode or encode.
      RouteFfmpegLog(*result->api);
      result->api->av_max_alloc(kMaxFFmpegAllocationBytes);
    }
    return result;
  }();
  if (loaded->api == nullptr && error != nullptr) *error = loaded->error;
  return loaded->api.get();
}

}  // namespace media
