#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <span>

#include "audio/file_data_source.h"
#include "audio_fixtures.h"
#include "log_capture.h"
#include "media/codec/ffmpeg_api.h"
#include "media/codec/ffmpeg_audio_decoder.h"
#include "signal_measures.h"

namespace {

// How far a lossy codec's decoded length may stray from the tone it was made from: its priming
// and its last partial frame.
constexpr double kCodecFramesOfSlack = 2048;

using cantiva::test::FixtureFolder;
using cantiva::test::MakeToneFile;
using cantiva::test::ToneFile;

// A decoded buffer, released with the C allocator as the decoder asks.
struct Decoded {
  float* data = nullptr;
  std::uint64_t count = 0;
  ~Decoded() { std::free(data); }
  std::span<const float> values() const { return {data, count}; }
};

// One channel of an interleaved buffer.
std::vector<float> Channel(const Decoded& decoded, int channels, int channel) {
  std::vector<float> out;
  for (std::uint64_t i = channel; i < decoded.count; i += channels) {
    out.push_back(decoded.data[i]);
  }
  return out;
}

class DecoderFormatTest : public ::testing::TestWithParam<ToneFile> {
 protected:
  FixtureFolder folder_;
};

// Every format decodes to the source's channel count at 44100 Hz, as long as the audio it holds
// (within a codec frame or two), with the first channel's tone intact.
TEST_P(DecoderFormatTest, ReadAllFrameGivesTheDecodedLengthAtTheDefaultRate) {
  const auto path = MakeToneFile(folder_.path(), GetParam());
  ASSERT_FALSE(path.empty());
  media::FFmpegAudioDecoder decoder;
  ASSERT_TRUE(decoder.open(path.string(), nullptr));
  EXPECT_EQ(decoder.getSrcChannels(), GetParam().channels);
  const double seconds = static_cast<double>(decoder.getDuration()) / 1e6;
  EXPECT_NEAR(seconds, GetParam().seconds, 0.1);
  Decoded decoded;
  decoded.count = decoder.readAllFrame(&decoded.data);
  const int channels = GetParam().channels;
  EXPECT_EQ(decoded.count % channels, 0u);
  EXPECT_NEAR(static_cast<double>(decoded.count / channels), 44100 * GetParam().seconds,
              kCodecFramesOfSlack);
  const auto first = Channel(decoded, channels, 0);
  const std::span<const float> middle(first.data() + 4410, 22050);
  EXPECT_NEAR(cantiva::test::EstimateFrequency(middle, 44100), GetParam().frequencies[0], 1.0);
  EXPECT_NEAR(cantiva::test::Peak(middle), 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecoderFormatTest,
                         ::testing::ValuesIn(cantiva::test::StandardToneFiles(1.0)),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// Takes a planar read one plane per channel, offering at most `room` frames at a time.
class PlanesSink final : public media::DecodeSink {
 public:
  PlanesSink(int channels, int room) : planes_(static_cast<size_t>(channels)), room_(room) {}

  int offer(int frames) override {
    const int room = std::min(frames, room_);
    pointers_.clear();
    for (auto& plane : planes_) {
      plane.resize(written_ + room);
      pointers_.push_back(reinterpret_cast<std::uint8_t*>(plane.data() + written_));
    }
    return room;
  }
  std::uint8_t** planes() override { return pointers_.data(); }
  bool take(int frames) override {
    written_ += static_cast<size_t>(frames);
    for (auto& plane : planes_) plane.resize(written_);
    return true;
  }
  bool full() const override { return false; }

  const std::vector<float>& plane(int channel) const { return planes_[channel]; }

 private:
  std::vector<std::vector<float>> planes_;
  std::vector<std::uint8_t*> pointers_;
  const int room_;
  size_t written_ = 0;
};

// A planar read, converted to another rate or not, holds exactly what an interleaved read does,
// channel by channel. At the source's own rate nothing is resampled and the sink may offer
// little room at a time; a resampler's last frames depend on the room each call had, so there
// the sink offers what is asked, as a clip's buffer does.
TEST_P(DecoderFormatTest, APlanarReadHoldsTheInterleavedReadsSamples) {
  const auto path = MakeToneFile(folder_.path(), GetParam());
  ASSERT_FALSE(path.empty());
  for (const int rate : {GetParam().sample_rate, 32000}) {
    const int room = rate == GetParam().sample_rate ? 300 : std::numeric_limits<int>::max();
    media::FFmpegAudioDecoder interleaved;
    ASSERT_TRUE(interleaved.open(path.string(), rate));
    Decoded decoded;
    decoded.count = interleaved.readAllFrame(&decoded.data);
    media::FFmpegAudioDecoder planar;
    ASSERT_TRUE(planar.open(path.string(), rate, audio::sample_format::kFloatPlanar));
    const int channels = planar.getSrcChannels();
    PlanesSink sink(channels, room);
    ASSERT_TRUE(planar.readAll(sink));
    for (int channel = 0; channel < channels; ++channel) {
      EXPECT_EQ(sink.plane(channel), Channel(decoded, channels, channel))
          << "channel " << channel << " at " << rate << " Hz";
    }
  }
}

TEST(Decoder, APlanarReadOfAnInterleavedOpenIsRefused) {
  FixtureFolder folder;
  const auto path = MakeToneFile(folder.path(), {"tone.wav", 1, 44100, 0.1, {440.0}, ""});
  media::FFmpegAudioDecoder decoder;
  const audio::AudioProperties s16{1, 44100, audio::sample_format::kS16};
  ASSERT_TRUE(decoder.open(path.string(), &s16));
  cantiva::test::LogCapture capture;
  PlanesSink sink(1, 300);
  EXPECT_FALSE(decoder.readAll(sink));
  EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, "Full read supports float output only"));
}

TEST(Decoder, AThreeAndAHalfSecondStereoFileGives308700Values) {
  FixtureFolder folder;
  const auto path = MakeToneFile(folder.path(), {"song.wav", 2, 48000, 3.5, {440.0, 880.0}, ""});
  media::FFmpegAudioDecoder decoder;
  const audio::AudioProperties properties{2, 44100, audio::sample_format::kFloat};
  ASSERT_TRUE(decoder.open(path.string(), &properties));
  Decoded decoded;
  decoded.count = decoder.readAllFrame(&decoded.data);
  EXPECT_EQ(decoded.count, 308700u);
  const auto right = Channel(decoded, 2, 1);
  EXPECT_NEAR(
      cantiva::test::EstimateFrequency(std::span<const float>(right).subspan(1000, 44100), 44100),
      880.0, 1.0);
}

TEST(Decoder, TheRateOnlyOpenKeepsTheChannelCount) {
  FixtureFolder folder;
  const auto path = MakeToneFile(folder.path(), {"three.wav", 3, 44100, 0.5, {440.0}, ""});
  media::FFmpegAudioDecoder decoder;
  ASSERT_TRUE(decoder.open(path.string(), 48000));
  EXPECT_EQ(decoder.outputProperties(),
            (audio::AudioProperties{3, 48000, audio::sample_format::kFloat}));
  Decoded decoded;
  decoded.count = decoder.readAllFrame(&decoded.data);
  EXPECT_EQ(decoded.count, 3u * 24000u);
}

struct LengthCase {
  double seconds;
  std::uint64_t values;
  bool tail_silent;
};

class MemoryDecodeTest : public ::testing::TestWithParam<LengthCase> {};

// A one-second tone decoded from memory is cut or padded with silence to the length asked.
TEST_P(MemoryDecodeTest, IsCutOrPaddedToTheExactLength) {
  FixtureFolder folder;
  const auto path = MakeToneFile(folder.path(), {"tone.mp3", 1, 44100, 1.0, {440.0}, "libmp3lame"});
  const auto bytes = cantiva::test::ReadBytes(path);
  ASSERT_FALSE(bytes.empty());
  media::FFmpegAudioDecoder decoder;
  const audio::AudioProperties mono{1, 48000, audio::sample_format::kFloat};
  ASSERT_TRUE(decoder.OpenFromMemory(bytes.data(), bytes.size(), &mono));
  Decoded decoded;
  decoded.count = decoder.ReadAllFrameWithDuration(&decoded.data, GetParam().seconds);
  EXPECT_EQ(decoded.count, GetParam().values);
  const auto tail = decoded.values().last(decoded.count / 4);
  EXPECT_EQ(cantiva::test::Peak(tail) == 0.0f, GetParam().tail_silent);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MemoryDecodeTest,
                         ::testing::Values(LengthCase{0.5, 24000, false},
                                           LengthCase{2.0, 96000, true},
                                           LengthCase{0.1, 4800, false}));

// A memory stream decodes to what it holds, whatever its container states of its length.
TEST(Decoder, AMemoryStreamDecodesWhatItHolds) {
  FixtureFolder folder;
  const auto path = MakeToneFile(folder.path(), {"tone.ogg", 1, 44100, 1.0, {440.0}, "libvorbis"});
  const auto bytes = cantiva::test::ReadBytes(path);
  media::FFmpegAudioDecoder decoder;
  const audio::AudioProperties mono{1, 44100, audio::sample_format::kFloat};
  ASSERT_TRUE(decoder.OpenFromMemory(bytes.data(), bytes.size(), &mono));
  Decoded decoded;
  decoded.count = decoder.readAllFrame(&decoded.data);
  EXPECT_NEAR(static_cast<double>(decoded.count), 44100.0, kCodecFramesOfSlack);
  EXPECT_NEAR(cantiva::test::EstimateFrequency(decoded.values().subspan(4410, 22050), 44100), 440.0,
              1.0);
}

class MemoryAsFileTest : public ::testing::TestWithParam<ToneFile> {};

// A stream in memory decodes to the very values of its file, whether its bytes name their form
// (a RIFF file of WAVE form) or not (a RIFF file of another form, which must still be probed).
TEST_P(MemoryAsFileTest, DecodesTheValuesOfItsFile) {
  FixtureFolder folder;
  const auto path = MakeToneFile(folder.path(), GetParam());
  const auto bytes = cantiva::test::ReadBytes(path);
  ASSERT_FALSE(bytes.empty());
  const audio::AudioProperties output{GetParam().channels, 48000, audio::sample_format::kFloat};
  media::FFmpegAudioDecoder from_file;
  ASSERT_TRUE(from_file.open(path.string(), &output));
  Decoded file_values;
  file_values.count = from_file.readAllFrame(&file_values.data);
  media::FFmpegAudioDecoder from_memory;
  ASSERT_TRUE(from_memory.OpenFromMemory(bytes.data(), bytes.size(), &output));
  Decoded memory_values;
  memory_values.count = from_memory.readAllFrame(&memory_values.data);
  ASSERT_GT(file_values.count, 0u);
  EXPECT_TRUE(std::ranges::equal(memory_values.values(), file_values.values()));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MemoryAsFileTest,
    ::testing::Values(ToneFile{"mono16.wav", 1, 48000, 0.5, {440.0}, "pcm_s16le"},
                      ToneFile{"stereo_float.wav", 2, 44100, 0.5, {440.0, 660.0}, "pcm_f32le"},
                      ToneFile{"riff_other.avi", 1, 44100, 0.5, {440.0}, "pcm_s16le"}));

// Two streams of one codec joined with `cat`, the first stereo and the second mono: the channel
// count changes in the middle of the stream.
std::vector<unsigned char> StereoThenMono(const FixtureFolder& folder, const std::string& suffix,
                                          const std::string& codec) {
  auto joined = cantiva::test::ReadBytes(
      MakeToneFile(folder.path(), {"stereo." + suffix, 2, 44100, 0.5, {440.0, 660.0}, codec}));
  const auto mono = cantiva::test::ReadBytes(
      MakeToneFile(folder.path(), {"mono." + suffix, 1, 44100, 0.5, {880.0}, codec}));
  joined.insert(joined.end(), mono.begin(), mono.end());
  return joined;
}

struct JoinedCase {
  std::string suffix;
  std::string codec;
};

class ChannelChangeTest : public ::testing::TestWithParam<JoinedCase> {};

// Both halves decode, each converted to the output's channel count, so the mono half's tone
// follows the stereo half's.
TEST_P(ChannelChangeTest, TheConverterFollowsTheStream) {
  FixtureFolder folder;
  const auto bytes = StereoThenMono(folder, GetParam().suffix, GetParam().codec);
  ASSERT_FALSE(bytes.empty());
  for (const int channels : {1, 2}) {
    media::FFmpegAudioDecoder decoder;
    const audio::AudioProperties output{channels, 44100, audio::sample_format::kFloat};
    ASSERT_TRUE(decoder.OpenFromMemory(bytes.data(), bytes.size(), &output));
    Decoded decoded;
    decoded.count = decoder.readAllFrame(&decoded.data);
    const auto first = Channel(decoded, channels, 0);
    EXPECT_NEAR(static_cast<double>(first.size()), 44100.0, 2 * kCodecFramesOfSlack);
    ASSERT_GT(first.size(), 40000u);
    const std::span<const float> all(first);
    EXPECT_NEAR(cantiva::test::EstimateFrequency(all.subspan(30000, 8000), 44100), 880.0, 2.0)
        << channels << " channels";
  }
}

INSTANTIATE_TEST_SUITE_P(Codecs, ChannelChangeTest,
                         ::testing::Values(JoinedCase{"mp3", "libmp3lame"},
                                           JoinedCase{"aac", "aac"}),
                         [](const auto& info) { return info.param.suffix; });

void PutBigEndian(std::string& bytes, std::uint64_t value, int size) {
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// A mono 16-bit AIFF at `rate` Hz whose header claims `frames` frames over 20 bytes of audio.
std::string Aiff(std::uint32_t frames, std::uint32_t rate) {
  std::string bytes = "FORM";
  PutBigEndian(bytes, 66, 4);
  bytes += "AIFFCOMM";
  PutBigEndian(bytes, 18, 4);
  PutBigEndian(bytes, 1, 2);
  PutBigEndian(bytes, frames, 4);
  PutBigEndian(bytes, 16, 2);
  // The rate as an 80-bit extended float: a biased exponent, then the mantissa from its top bit.
  const int width = std::bit_width(rate);
  PutBigEndian(bytes, 16383 + width - 1, 2);
  PutBigEndian(bytes, std::uint64_t{rate} << (64 - width), 8);
  bytes += "SSND";
  PutBigEndian(bytes, 28, 4);
  PutBigEndian(bytes, 0, 8);
  bytes.append(20, '\x10');
  return bytes;
}

// 1.34e9 frames at 44100 Hz: 8.45 hours.
std::string AiffClaimingHours() { return Aiff(1341000000, 44100); }

struct ClaimCase {
  std::string name;
  std::string bytes;
  int channels;
};

class LengthClaimTest : public ::testing::TestWithParam<ClaimCase> {};

// A header claiming hours over a few bytes decodes to the few frames those bytes hold.
TEST_P(LengthClaimTest, TheDecodedLengthFollowsTheBytesNotTheClaim) {
  const auto& bytes = GetParam().bytes;
  FixtureFolder folder;
  const auto path = folder / ("claim." + GetParam().name);
  std::ofstream(path, std::ios::binary) << bytes;
  media::FFmpegAudioDecoder decoder;
  ASSERT_TRUE(decoder.open(path.string(), nullptr));
  EXPECT_GT(decoder.getDuration(), 3600LL * 1000000);
  Decoded decoded;
  decoded.count = decoder.readAllFrame(&decoded.data);
  const std::uint64_t sampleBytes = 2;
  EXPECT_GT(decoded.count, 0u);
  EXPECT_LE(decoded.count, bytes.size() / sampleBytes);
  EXPECT_EQ(decoded.count % GetParam().channels, 0u);
}

INSTANTIATE_TEST_SUITE_P(Headers, LengthClaimTest,
                         ::testing::Values(ClaimCase{"aiff", AiffClaimingHours(), 1}),
                         [](const auto& info) { return info.param.name; });

void PutLittleEndian(std::string& bytes, std::uint64_t value, int size) {
  for (int shift = 0; shift < 8 * size; shift += 8) {
    bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// 72 bytes: a mono 16-bit WAV of four frames, then an info list whose one entry claims 2 GB.
std::string WavWithAnInfoListClaimingTwoGigabytes() {
  std::string bytes = "RIFF";
  PutLittleEndian(bytes, 64, 4);
  bytes += "WAVEfmt ";
  PutLittleEndian(bytes, 16, 4);
  PutLittleEndian(bytes, 1, 2);
  PutLittleEndian(bytes, 1, 2);
  PutLittleEndian(bytes, 44100, 4);
  PutLittleEndian(bytes, 88200, 4);
  PutLittleEndian(bytes, 2, 2);
  PutLittleEndian(bytes, 16, 2);
  bytes += "data";
  PutLittleEndian(bytes, 8, 4);
  bytes += std::string(8, '\x10');
  bytes += "LIST";
  PutLittleEndian(bytes, 0x7FFFFFF0u, 4);
  bytes += "INFOINAM";
  PutLittleEndian(bytes, 0x7FFFFF00u, 4);
  return bytes;
}

// FFmpeg would allocate and zero the claimed 2 GB before finding the bytes missing. No block it
// allocates may pass the decoder's bound: the claimed entry is refused (FFmpeg says so) and the
// file yields the four frames its bytes hold.
TEST(Decoder, AChunkClaimingGigabytesStaysWithinTheAllocationBound) {
  const std::string bytes = WavWithAnInfoListClaimingTwoGigabytes();
  ASSERT_EQ(bytes.size(), 72u);
  FixtureFolder folder;
  const auto path = folder / "claim.wav";
  std::ofstream(path, std::ios::binary) << bytes;
  cantiva::test::LogCapture capture;
  media::FFmpegAudioDecoder decoder;
  const bool opened = decoder.open(path.string(), nullptr);
  const media::FFmpegApi* api = media::LoadFFmpeg(nullptr);
  ASSERT_NE(api, nullptr);
  void* largest = api->av_malloc(media::kMaxFFmpegAllocationBytes);
  EXPECT_NE(largest, nullptr);
  api->av_freep(&largest);
  void* claimed = api->av_malloc(media::kMaxFFmpegAllocationBytes + 1);
  EXPECT_EQ(claimed, nullptr);
  api->av_freep(&claimed);
  EXPECT_TRUE(capture.Contains(google::GLOG_WARNING, "out of memory, unable to read INFO tag"));
  ASSERT_TRUE(opened);
  Decoded decoded;
  decoded.count = decoder.readAllFrame(&decoded.data);
  EXPECT_GT(decoded.count, 0u);
  EXPECT_LE(decoded.count, 4u);
}

TEST(Decoder, AFullReadLongerThanTheBoundIsRefused) {
  FixtureFolder folder;
  const auto path = MakeToneFile(folder.path(), {"tone.wav", 1, 44100, 0.1, {440.0}, ""});
  media::FFmpegAudioDecoder decoder;
  ASSERT_TRUE(decoder.open(path.string(), nullptr));
  cantiva::test::LogCapture capture;
  Decoded decoded;
  decoded.count = decoder.ReadAllFrameWithDuration(
      &decoded.data, media::FFmpegAudioDecoder::kMaxDecodedSeconds + 1.0);
  EXPECT_EQ(decoded.count, 0u);
  EXPECT_EQ(decoded.data, nullptr);
  EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, "Cannot read"));
}

class SourceRateTest : public ::testing::TestWithParam<std::uint32_t> {};

// Up to the highest rate audio interfaces offer a stream converts; above it the open fails at
// once with the rate named, instead of setting up a converter for minutes.
TEST_P(SourceRateTest, OnlyRatesUpToTheBoundOpen) {
  const std::uint32_t rate = GetParam();
  const std::string bytes = Aiff(10, rate);
  cantiva::test::LogCapture capture;
  media::FFmpegAudioDecoder decoder;
  const audio::AudioProperties mono{1, 44100, audio::sample_format::kFloat};
  const bool opened = decoder.OpenFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size(), &mono);
  const bool supported = rate <= media::FFmpegAudioDecoder::kMaxSampleRate;
  EXPECT_EQ(opened, supported);
  EXPECT_EQ(capture.Contains(google::GLOG_ERROR,
                             "Cannot convert audio from " + std::to_string(rate) + " Hz"),
            !supported);
}

INSTANTIATE_TEST_SUITE_P(Rates, SourceRateTest,
                         ::testing::Values(8000u, 768000u, 768001u, 10000000u, 2147483647u));

struct OpenFailure {
  std::string content;
  bool from_memory;
  std::string message;
};

class DecoderOpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(DecoderOpenFailureTest, FailsWithItsMessageAndStaysClosed) {
  FixtureFolder folder;
  const auto path = folder / "broken.mp3";
  std::ofstream(path) << GetParam().content;
  cantiva::test::LogCapture capture;
  media::FFmpegAudioDecoder decoder;
  const audio::AudioProperties mono{1, 44100, audio::sample_format::kFloat};
  const bool opened =
      GetParam().from_memory
          ? decoder.OpenFromMemory(reinterpret_cast<const std::uint8_t*>(GetParam().content.data()),
                                   GetParam().content.size(), &mono)
          : decoder.open(path.string(), &mono);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, GetParam().message));
  EXPECT_EQ(decoder.getDuration(), 0);
  Decoded decoded;
  EXPECT_EQ(decoder.readAllFrame(&decoded.data), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DecoderOpenFailureTest,
    ::testing::Values(OpenFailure{"not audio at all", false, "Could not open source file"},
                      OpenFailure{"not audio at all", true, "Could not open input"},
                      OpenFailure{"", true, "Could not open input"}));

TEST(Decoder, AMissingFileFailsToOpen) {
  cantiva::test::LogCapture capture;
  media::FFmpegAudioDecoder decoder;
  EXPECT_FALSE(decoder.open("/nonexistent/file.wav", nullptr));
  EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, "Could not open source file"));
}

TEST(FileDataSource, CarriesThePropertiesItDecodedTo) {
  FixtureFolder folder;
  const auto path = MakeToneFile(folder.path(), {"tone.flac", 2, 44100, 0.25, {440.0}, "flac"});
  const auto at_rate = audio::FileDataSource::newFromCompressedAssetUsingSampleRate(path, 22050);
  ASSERT_NE(at_rate, nullptr);
  EXPECT_EQ(at_rate->getProperties(),
            (audio::AudioProperties{2, 22050, audio::sample_format::kFloat}));
  EXPECT_NEAR(static_cast<double>(at_rate->frames()), 5512.0, 2.0);
  const auto by_default = audio::FileDataSource::newFromCompressedAsset(path, nullptr);
  ASSERT_NE(by_default, nullptr);
  EXPECT_EQ(by_default->getProperties(),
            (audio::AudioProperties{2, 44100, audio::sample_format::kFloat}));
  const auto bytes = cantiva::test::ReadBytes(path);
  EXPECT_EQ(audio::FileDataSource::newFromMemory(bytes.data(), bytes.size(), nullptr), nullptr);
  const audio::AudioProperties mono{1, 8000, audio::sample_format::kFloat};
  const auto memory = audio::FileDataSource::newFromMemory(bytes.data(), bytes.size(), &mono);
  ASSERT_NE(memory, nullptr);
  EXPECT_NEAR(static_cast<double>(memory->frames()), 2000.0, 2.0);
  EXPECT_EQ(audio::FileDataSource::newFromCompressedAssetUsingDefault("/nonexistent.wav"), nullptr);
}

}  // namespace
