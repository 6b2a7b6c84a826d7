/*
 * Holds the fragments, ranges and volume curve of one singing pattern and renders them to mono
 * blocks. RenderAudio cuts the block to the play range, RenderMono mixes the fragments with their
 * fades, and the curve is applied last. Range positions are samples on the song's timeline,
 * whereas fragment positions count from the real start. Ranges depend on the current rate, so a
 * rate change rescales them before the fragments are decoded again.
 */
#include "audio/ai/ai_singer_pattern.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>

#include "audio/engine_ids.h"
#include "audio/processor_base.h"
#include "audio/realtime_log.h"

namespace audio {

namespace {

// The cast drops the fraction, so positions round towards zero.
int ToSamples(double seconds, int rate) { return static_cast<int>(seconds * rate); }

// A window with both ends at zero means that there is no fade.
bool HasWindow(int start, int end) { return start != 0 || end != 0; }

// Whether the fragment has a sample in [begin, end).
bool Sounds(const Fragment& fragment, int begin, int end) {
  return fragment.start() < end && fragment.end() > begin;
}

// The gain is the fourth root of the progress, so it rises fast: in a window from 100 to 1700,
// sample 200 is at 0.0625 and already has gain 0.5. The two early returns also cover an empty or
// reversed window, so the division never sees zero.
float FadeInGain(const Fragment& f, int t) {
  if (!HasWindow(f.fade_start1(), f.fade_end1())) {
    return 1.0f;
  }
  if (t <= f.fade_start1()) {
    return 0.0f;
  }
  if (t >= f.fade_end1()) {
    return 1.0f;
  }
  const float ratio =
      static_cast<float>(t - f.fade_start1()) / static_cast<float>(f.fade_end1() - f.fade_start1());
  return std::sqrt(std::sqrt(ratio));
}

// The gain is the fourth power of what remains of the window, so it falls fast at first: halfway
// through it is 0.0625.
double FadeOutGain(const Fragment& f, int t) {
  if (!HasWindow(f.fade_start2(), f.fade_end2())) {
    return 1.0;
  }
  if (t <= f.fade_start2()) {
    return 1.0;
  }
  if (t >= f.fade_end2()) {
    return 0.0;
  }
  const float ratio =
      static_cast<float>(f.fade_end2() - t) / static_cast<float>(f.fade_end2() - f.fade_start2());
  return std::pow(static_cast<double>(ratio), 4.0);
}

}  // namespace

AISingerPattern::AISingerPattern(double realStart, double realEnd, double playStart, double playEnd,
                                 int sampleRate)
    : id_(NextEngineObjectId()),
      sampleRate_(sampleRate),
      curveSize_(static_cast<std::size_t>(
          std::max(0.0, std::round((realEnd - realStart) * kCurvePointsPerSecond)))),
      curve_(new std::atomic<float>[curveSize_]) {
  real_.setStart(ToSamples(realStart, sampleRate));
  // An end before the start is raised to it, which makes the range empty instead of negative.
  real_.setEnd(std::max(ToSamples(realStart, sampleRate), ToSamples(realEnd, sampleRate)));
  play_.setStart(ToSamples(playStart, sampleRate));
  play_.setEnd(std::max(ToSamples(playStart, sampleRate), ToSamples(playEnd, sampleRate)));
  // Rendering multiplies by these points, so they must start at gain 1 to leave the sound
  // unchanged.
  ClearVolumeCurve();
}

void AISingerPattern::move(double seconds) {
  // At 48000 Hz, moving a play start of 48000 to 1.5 seconds gives a shift of 24000. A real start
  // of 43200 then becomes 67200, so the fragments keep their place relative to the play range.
  const int shift = ToSamples(seconds, sampleRate()) - play_.start();
  real_.shift(shift);
  play_.shift(shift);
}

void AISingerPattern::setRange(double realStart, double realEnd, double playStart, double playEnd) {
  const int rate = sampleRate();
  const int rs = ToSamples(realStart, rate);
  const int re = ToSamples(realEnd, rate);
  const int ps = ToSamples(playStart, rate);
  const int pe = ToSamples(playEnd, rate);
  const auto length = [](int start, int end) { return std::max(0, end - start); };
  // Lengths are compared in whole samples after rounding. In this branch the requested real
  // positions serve only for their length, since the shift comes from the play start alone.
  if (length(rs, re) == real_.length() && length(ps, pe) == play_.length()) {
    const int shift = ps - play_.start();
    real_.shift(shift);
    play_.shift(shift);
    return;
  }
  real_.set(rs, re);
  play_.set(ps, pe);
}

void AISingerPattern::setRealRange(double start, double end) {
  real_.set(ToSamples(start, sampleRate()), ToSamples(end, sampleRate()));
}

void AISingerPattern::setPlayRange(double start, double end) {
  play_.set(ToSamples(start, sampleRate()), ToSamples(end, sampleRate()));
}

void AISingerPattern::getRealRange(double& start, double& end) const {
  // The rate is held as a double so that the divisions keep their fraction.
  const double rate = sampleRate();
  start = real_.start() / rate;
  end = real_.end() / rate;
}

void AISingerPattern::getPlayRange(double& start, double& end) const {
  const double rate = sampleRate();
  start = play_.start() / rate;
  end = play_.end() / rate;
}

std::pair<int, int> AISingerPattern::getPlayRange() const { return {play_.start(), play_.end()}; }

std::pair<int, int> AISingerPattern::getRealRangeSamples() const {
  return {real_.start(), real_.end()};
}

double AISingerPattern::getRealDuration() const {
  return static_cast<double>(real_.length()) / sampleRate();
}

double AISingerPattern::getPlayDuration() const {
  return static_cast<double>(play_.length()) / sampleRate();
}

std::int64_t AISingerPattern::AddFragment(std::shared_ptr<Fragment> fragment) {
  // Decoding happens before the edit, outside the lock. The rebuilt fragment keeps its id, so the
  // caller can still find it.
  if (fragment->sampleRate() != sampleRate()) {
    fragment = fragment->rebuiltAt(sampleRate());
  }
  // The id is read now because the pointer is moved into the list below.
  const std::int64_t id = fragment->id();
  fragments_.edit([&](auto& list) {
    // A fragment with the same start as others goes after them, and the list stays ordered by
    // start.
    const auto at = std::upper_bound(
        list.begin(), list.end(), fragment->start(),
        [](int start, const std::shared_ptr<Fragment>& f) { return start < f->start(); });
    list.insert(at, std::move(fragment));
  });
  return id;
}

bool AISingerPattern::RemoveFragment(std::int64_t id) {
  return fragments_.edit([&](auto& list) {
    bool removed = false;
    for (auto it = list.begin(); it != list.end();) {
      if ((*it)->id() == id) {
        LOG(INFO) << "Remove fragment " << id << ": (" << (*it)->start() << ", " << (*it)->end()
                  << ")";
        it = list.erase(it);
        removed = true;
      } else {
        ++it;
      }
    }
    if (!removed) {
      LOG(INFO) << "Remove fragment " << id << " error";
    }
    return removed;
  });
}

void AISingerPattern::RemoveAllFragments() {
  fragments_.edit([](auto& list) { list.clear(); });
}

std::size_t AISingerPattern::fragmentCount() const {
  return fragments_.read([](const auto& list) { return list.size(); });
}

void AISingerPattern::SetVolumeCurve(int index, const std::vector<float>& values) {
  LOG(INFO) << "SetVolumeCurve"
            << ", index " << index << ", volume curve size " << values.size();
  // This check also keeps the unsigned subtraction below from wrapping.
  if (curveSize_ == 0 || index < 0 || static_cast<std::size_t>(index) >= curveSize_) {
    LOG(WARNING) << "SetVolumeCurve"
                 << " error: index " << index << ", size " << curveSize_;
    return;
  }
  // Values beyond the end are dropped: with 250 points and index 240, only the first 10 of 20
  // values are written.
  const std::size_t count = std::min(values.size(), curveSize_ - index);
  for (std::size_t i = 0; i < count; ++i) {
    // Each point is atomic by itself, but the curve is not replaced as a whole, so a block
    // rendered meanwhile may mix old and new points.
    curve_[index + i].store(values[i], std::memory_order_relaxed);
  }
}

void AISingerPattern::ClearVolumeCurve() {
  for (std::size_t i = 0; i < curveSize_; ++i) {
    curve_[i].store(1.0f, std::memory_order_relaxed);
  }
}

float AISingerPattern::volumeCurvePoint(std::size_t index) const {
  // There is no range check, so `index` must be below volumeCurveSize().
  return curve_[index].load(std::memory_order_relaxed);
}

void AISingerPattern::SampleRateChange(int newRate) {
  const int oldRate = sampleRate();
  if (newRate == oldRate || newRate <= 0) {
    return;
  }
  real_.rescale(oldRate, newRate);
  play_.rescale(oldRate, newRate);
  // The new rate is stored before the decoding, so a fragment added meanwhile is built at that
  // rate. It would have no replacement in `rebuilt`.
  sampleRate_.store(newRate, std::memory_order_relaxed);
  // Decoding is slow: it happens outside the lock, and fragments removed meanwhile stay removed.
  const auto current = fragments_.read([](const auto& list) { return list; });
  std::vector<std::shared_ptr<Fragment>> rebuilt;
  rebuilt.reserve(current.size());
  for (const auto& fragment : current) {
    rebuilt.push_back(fragment->rebuiltAt(newRate));
  }
  fragments_.edit([&](auto& list) {
    for (auto& fragment : list) {
      for (const auto& replacement : rebuilt) {
        // Replacements are matched by id, as the list may have changed since it was copied.
        // Fragments already at the new rate are left as they are.
        if (replacement->id() == fragment->id() && fragment->sampleRate() != newRate) {
          fragment = replacement;
          break;
        }
      }
    }
  });
}

void AISingerPattern::RenderAudio(int position, int count, float* out) {
  count = std::clamp(count, 0, kMaxChunkFrames);
  std::fill_n(out, count, 0.0f);
  const int end = position + count;
  // For position 1000, 512 samples, a play start of 1200 and a real start of 1100, the mix is
  // written from out + 200 with offset 100 and 312 samples. The rest keeps the silence filled in
  // above.
  const int first = std::max(position, play_.start());
  const int last = std::min(end, play_.end());
  if (first < last) RenderMono(out + (first - position), first - real_.start(), last - first);
  applyVolumeCurve(out, position, count);
}

void AISingerPattern::applyVolumeCurve(float* samples, int position, int count) const {
  if (curveSize_ == 0) {
    return;
  }
  // The points are kCurvePointsPerSecond apart from the real start; between two points the
  // gain runs linearly, and before the first or after the last it holds their values.
  const double pointsPerSample = kCurvePointsPerSecond / static_cast<double>(sampleRate());
  const auto lastPoint = static_cast<double>(curveSize_ - 1);
  const int realStart = real_.start();
  // Samples past the real end are not scaled. If the block starts beyond it, this is negative and
  // the loop does not run.
  const int frames = std::min(count, real_.end() - position);
  for (int i = 0; i < frames; ++i) {
    // At 48000 Hz, 720 samples after the real start is point 1.5, so gains of 1.0 and 0.5 at
    // points 1 and 2 give 0.75.
    const double point = std::clamp((position + i - realStart) * pointsPerSample, 0.0, lastPoint);
    const auto lo = static_cast<std::size_t>(point);
    // At the last point there is no next one, so both ends of the interpolation are the same
    // point.
    const std::size_t hi = std::min(lo + 1, curveSize_ - 1);
    const double low = curve_[lo].load(std::memory_order_relaxed);
    const double high = curve_[hi].load(std::memory_order_relaxed);
    samples[i] *= static_cast<float>(low + (point - static_cast<double>(lo)) * (high - low));
  }
}

void AISingerPattern::RenderMono(float* out, int offset, int count) {
  // The mix below adds to the buffer, so it has to start from silence.
  std::fill_n(out, count, 0.0f);
  const int end = offset + count;
  const auto& list = fragments_.play();
  // Counting comes first, so the log line is built only for blocks where more than two fragments
  // sound.
  int sounding = 0;
  for (const auto& fragment : list) {
    sounding += Sounds(*fragment, offset, end) ? 1 : 0;
  }
  if (sounding > 2) {
    // Mixed all the same; the line tells that the pipeline delivered more overlap than usual.
    const double rate = sampleRate();
    RealtimeLogLine line(google::GLOG_INFO, __FILE__, __LINE__);
    line << "Fragment size " << sounding << " error : ";
    for (const auto& fragment : list) {
      if (Sounds(*fragment, offset, end)) {
        line << "(" << static_cast<float>(fragment->start() / rate) << ", "
             << static_cast<float>(fragment->end() / rate) << ")";
      }
    }
  }
  for (const auto& fragment : list) {
    const Fragment& f = *fragment;
    if (!Sounds(f, offset, end)) {
      continue;
    }
    const int first = std::max(offset, f.start());
    const int last = std::min(end, f.end());
    // `t` counts from the real start, like the fade windows, while f.sample counts from the
    // fragment's own start. Overlapping fragments are summed without a limit on the result.
    for (int t = first; t < last; ++t) {
      const double gain = FadeInGain(f, t) * FadeOutGain(f, t);
      out[t - offset] += static_cast<float>(gain * f.sample(t - f.start()));
    }
  }
}

std::vector<int> AISingerPattern::GetPlayFragments(int offset, int count) {
  std::vector<int> indices;
  // The indices refer to the list fetched here, not to fragment ids, so they lose their meaning
  // once the list changes.
  const auto& list = fragments_.play();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (Sounds(*list[i], offset, offset + count)) {
      indices.push_back(static_cast<int>(i));
    }
  }
  return indices;
}

}  // namespace audio
