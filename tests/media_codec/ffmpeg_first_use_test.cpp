#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "media/codec/ffmpeg_api.h"
#include "media/codec/ffmpeg_audio_decoder.h"
#include "media/codec/ffmpeg_audio_encoder.h"
#include "wav_bytes.h"

namespace {

bool Loaded(const char* soname) {
  void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

::testing::AssertionResult FFmpegLoaded(bool expected) {
  const auto names = media::InstalledFFmpegLibraries();
  for (const char* soname : {names.avutil, names.swresample, names.avcodec, names.avformat}) {
    if (Loaded(soname) != expected) {
      return ::testing::AssertionFailure() << soname << (expected ? " is not" : " is") << " loaded";
    }
  }
  return ::testing::AssertionSuccess();
}

// This program links no FFmpeg (and holds this one test, so no other test has loaded it):
// codec objects made, closed and destroyed, as the engine does at start-up, leave FFmpeg
// unloaded, and the first open loads it.
TEST(FFmpegFirstUse, NothingLoadsFFmpegBeforeTheFirstOpen) {
  {
    media::FFmpegAudioDecoder decoder;
    media::FFmpegAudioEncoder encoder;
    decoder.close();
    EXPECT_FALSE(encoder.close());
  }
  ASSERT_TRUE(FFmpegLoaded(false));

  const int rate = 8000;
  const auto wav = cantiva::test::MakeWavBytes(cantiva::test::Sine(440.0, rate, rate), rate);
  media::FFmpegAudioDecoder decoder;
  ASSERT_TRUE(decoder.OpenFromMemory(wav.data(), wav.size(), nullptr));
  EXPECT_TRUE(FFmpegLoaded(true));
  float* values = nullptr;
  EXPECT_GT(decoder.readAllFrame(&values), 0u);
  std::free(values);
}

}  // namespace
