#include "media/codec/ffmpeg_api.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A name no library on any machine has.
constexpr char kAbsentLibrary[] = "libcantiva-absent.so.1";
// A library every machine has, holding none of FFmpeg's functions.
constexpr char kForeignLibrary[] = "libm.so.6";

// The table binds each slot to the very function this program links under that name: the
// libraries opened are the ones the headers describe, and no name is bound to another.
TEST(FFmpegApi, EverySlotHoldsTheFunctionOfItsName) {
  std::string error;
  const media::FFmpegApi* api = media::LoadFFmpeg(&error);
  ASSERT_NE(api, nullptr) << error;
  EXPECT_TRUE(error.empty());
#define EXPECT_BOUND(name) \
  EXPECT_EQ(reinterpret_cast<void*>(api->name), reinterpret_cast<void*>(&::name)) << #name;
  CANTIVA_AVUTIL_FUNCTIONS(EXPECT_BOUND)
  CANTIVA_SWRESAMPLE_FUNCTIONS(EXPECT_BOUND)
  CANTIVA_AVCODEC_FUNCTIONS(EXPECT_BOUND)
  CANTIVA_AVFORMAT_FUNCTIONS(EXPECT_BOUND)
#undef EXPECT_BOUND
  EXPECT_EQ(media::LoadFFmpeg(nullptr), api);
}

struct UnloadableCase {
  const char* label;
  media::FFmpegLibraryNames names;
  std::string error;
};

void PrintTo(const UnloadableCase& unloadable, std::ostream* out) { *out << unloadable.label; }

media::FFmpegLibraryNames Installed() { return media::InstalledFFmpegLibraries(); }

media::FFmpegLibraryNames WithAvformat(const char* soname) {
  auto names = Installed();
  names.avformat = soname;
  return names;
}

media::FFmpegLibraryNames WithAvcodec(const char* soname) {
  auto names = Installed();
  names.avcodec = soname;
  return names;
}

media::FFmpegLibraryNames WithAvutilAndSwresample(const char* avutil, const char* swresample) {
  auto names = Installed();
  names.avutil = avutil;
  names.swresample = swresample;
  return names;
}

class FFmpegUnloadableTest : public ::testing::TestWithParam<UnloadableCase> {};

// No table at all rather than one with holes, and the first failure in the loader's words.
TEST_P(FFmpegUnloadableTest, GivesNoTableAndTheFirstFailure) {
  std::string error;
  EXPECT_EQ(media::OpenFFmpeg(GetParam().names, &error), nullptr);
  EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FFmpegUnloadableTest,
    ::testing::Values(UnloadableCase{"AbsentLibrary", WithAvformat(kAbsentLibrary),
                                     std::string("cannot load ") + kAbsentLibrary + ": "},
                      UnloadableCase{
                          "LibraryWithoutTheFunctions", WithAvcodec(kForeignLibrary),
                          std::string(kForeignLibrary) + " has no function av_packet_alloc"},
                      UnloadableCase{"FirstOfTwoFailures",
                                     WithAvutilAndSwresample(kAbsentLibrary, kForeignLibrary),
                                     std::string("cannot load ") + kAbsentLibrary + ": "}),
    [](const ::testing::TestParamInfo<UnloadableCase>& info) { return info.param.label; });

}  // namespace
