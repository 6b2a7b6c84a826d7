/*
 * Lets callers edit the patterns on singing and audio tracks by track id and pattern id. A call
 * finds the track's source node, through singerOf or clipsOf in nearly all cases, and passes the
 * edit on to it. These helpers check the ids for negative values and look up the track, but
 * whether the pattern exists is left to the node. Without a node, a call returns its neutral
 * value, such as false, -1, 0.0 or an empty list, and leaves reference arguments as they were.
 */
#include <glog/logging.h>

#include <iterator>

#include "audio/AISingerNode.h"
#include "audio/RawAudioNode.h"
#include "audio/audio_context.h"
#include "audio/operation_log.h"

namespace audio {

namespace {

// The source node of a singing or an audio track; empty for a negative track or pattern id
// and for an id naming no track of that kind.
FoundNode<AISingerNode> singerOf(const TrackRegistry& tracks, int trackId, long patternId) {
  // The pattern id is tested for its sign alone and is not looked up. For track 3 and pattern -1
  // the result is empty without a search, so removeAISingerPattern(3, -1) returns false.
  if (trackId < 0 || patternId < 0) return {};
  return tracks.find<AISingerNode>(kAISingerNodeType, trackId);
}

FoundNode<RawAudioNode> clipsOf(const TrackRegistry& tracks, int trackId, long patternId) {
  if (trackId < 0 || patternId < 0) return {};
  return tracks.find<RawAudioNode>(kRawAudioNodeType, trackId);
}

}  // namespace

long AudioContext::addAISingerPattern(int t, double realStart, double realEnd, double playStart,
                                      double playEnd) {
  OperationLog("addAISingerPattern")("track id", t)("real_start", realStart)("real_end", realEnd)(
      "play_start", playStart)("play_end", playEnd);
  // Failure has two values here: 0 for a negative track id, and -1 below for an id that names no
  // singing track. addRawAudioPattern returns -1 in both cases.
  if (t < 0) return 0;
  // There is no pattern id yet, so 0 is passed to satisfy the helper's sign check.
  auto node = singerOf(tracks, t, 0);
  if (!node) {
    LOG(ERROR) << "Add pattern failed";
    return -1;
  }
  return node->AddPattern(realStart, realEnd, playStart, playEnd)->id();
}

bool AudioContext::removeAISingerPattern(int t, long p) {
  OperationLog("removeAISingerPattern")("track ID", t)("pattern ID", p);
  auto node = singerOf(tracks, t, p);
  // The && tests the node first, so RemovePattern is called only on a track that was found. The
  // other bool methods here rely on the same order.
  return node && node->RemovePattern(p);
}

void AudioContext::MuteAISingerPattern(int t, long p, bool mute) {
  LOG(INFO) << "MuteAISingerPattern"
            << ", track ID" << t << ", pattern ID " << p;
  if (auto node = singerOf(tracks, t, p)) node->MutePattern(p, mute);
}

// The result says whether the track was found. movePattern's own outcome is not passed on, so true
// does not prove that pattern p exists or has moved.
bool AudioContext::moveAISingerPattern(int t, long p, double playStart) {
  LOG(INFO) << "moveAISingerPattern";
  auto node = singerOf(tracks, t, p);
  if (!node) return false;
  node->movePattern(p, playStart);
  return true;
}

bool AudioContext::setAISingerPatternRange(int t, long p, double realStart, double realEnd,
                                           double playStart, double playEnd) {
  OperationLog("setAISingerPatternRange")("track", t)("pattern", p)("realStart", realStart)(
      "realEnd", realEnd)("playStart", playStart)("playEnd", playEnd);
  auto node = singerOf(tracks, t, p);
  return node && node->setPatternRange(p, realStart, realEnd, playStart, playEnd);
}

bool AudioContext::setAISingerPatternRealRange(int t, long p, double start, double end) {
  OperationLog("setAISingerPatternRealRange")("node", t)("pattern", p)("realStart", start)(
      "realEnd", end);
  auto node = singerOf(tracks, t, p);
  return node && node->setPatternRealRange(p, start, end);
}

bool AudioContext::setAISingerPatternPlayRange(int t, long p, double start, double end) {
  OperationLog("setAISingerPatternPlayRange")("track", t)("pattern", p)("playStart", start)(
      "playEnd", end);
  auto node = singerOf(tracks, t, p);
  return node && node->setPatternPlayRange(p, start, end);
}

// start and end are filled by the node. When the track is not found they keep the caller's values,
// so they mean something only after a true result.
bool AudioContext::getAISingerPatternRealRange(int t, long p, double& start, double& end) {
  OperationLog("getAISingerPatternRealRange")("track", t)("pattern", p);
  auto node = singerOf(tracks, t, p);
  return node && node->getPatternRealRange(p, start, end);
}

bool AudioContext::getAISingerPatternPlayRange(int t, long p, double& start, double& end) {
  OperationLog("getAISingerPatternPlayRange")("node", t)("pattern", p)("playStart", start)(
      "playEnd", end);
  auto node = singerOf(tracks, t, p);
  return node && node->getPatternPlayRange(p, start, end);
}

// An unknown track gives 0.0, so a caller cannot tell it from a pattern that has no length.
double AudioContext::getAISingerPatternRealDuration(int t, long p) {
  OperationLog("getAISingerPatternRealDuration")("node", t)("pattern", p);
  auto node = singerOf(tracks, t, p);
  return node ? node->getPatternRealDuration(p) : 0.0;
}

double AudioContext::getAISingerPatternPlayDuration(int t, long p) {
  OperationLog("getAISingerPatternPlayDuration")("node", t)("pattern", p);
  auto node = singerOf(tracks, t, p);
  return node ? node->getPatternPlayDuration(p) : 0.0;
}

// Returns -1 for a null fragment or an unknown track; otherwise the value is whatever the node's
// AddFragment returns.
long AudioContext::AddAISingerFragment(int t, long p, const std::shared_ptr<Fragment>& fragment) {
  if (fragment == nullptr) return -1;
  auto node = singerOf(tracks, t, p);
  return node ? node->AddFragment(p, fragment) : -1;
}

bool AudioContext::RemoveAISingerFragment(int t, long p, long f) {
  // singerOf checks only the track and pattern ids, so the fragment id needs a check of its own.
  if (f < 0) return false;
  auto node = singerOf(tracks, t, p);
  return node && node->RemoveFragment(p, f);
}

// A negative track id is not an error here: it means every singing track, and the same pattern id
// is passed to each of them.
void AudioContext::RemoveAllFragments(int t, long p) {
  if (t < 0) {
    for (auto& node : tracks.all<AISingerNode>(kAISingerNodeType)) node->RemoveAllFragments(p);
    return;
  }
  // Looks the track up directly instead of through singerOf, so a negative pattern id is passed on
  // to the node as well, just as in the loop above.
  if (auto node = tracks.find<AISingerNode>(kAISingerNodeType, t)) node->RemoveAllFragments(p);
}

// The size is logged before the gains are moved into the node; read afterwards, it could no longer
// be relied on. With no such track the gains are not moved at all.
void AudioContext::SetVolumeCurve(int t, long p, int index, std::vector<float>&& gains) {
  OperationLog("SetVolumeCurve")("track id", t)("pattern id", p)("index", index)("curve size",
                                                                                 gains.size());
  if (auto node = singerOf(tracks, t, p)) node->SetVolumeCurve(p, index, std::move(gains));
}

void AudioContext::ClearVolumeCurve(int t, long p) {
  if (auto node = singerOf(tracks, t, p)) node->ClearVolumeCurve(p);
}

long AudioContext::addRawAudioPattern(int t, double realStart, double realEnd, double playStart,
                                      double playEnd, const std::string& path) {
  OperationLog("addRawAudioPattern")("node", t)("realStart", realStart)("realEnd", realEnd)(
      "playStart", playStart)("playEnd", playEnd)("path", path);
  if (t < 0) return -1;
  // As with singing patterns, 0 stands in for the id that does not exist yet.
  auto node = clipsOf(tracks, t, 0);
  if (!node) {
    LOG(ERROR) << "Raw audio node is nullptr";
    return -1;
  }
  const auto clip = node->addPattern(realStart, realEnd, playStart, playEnd, path);
  // The node can return null instead of a clip, which becomes -1, the same value as for a missing
  // track.
  return clip != nullptr ? clip->id() : -1;
}

void AudioContext::MuteRawAudioPattern(int t, long p, bool mute) {
  OperationLog("MuteRawAudioPattern")("track", t)("pattern", p)("mute", mute);
  if (auto node = clipsOf(tracks, t, p)) node->MutePattern(p, mute);
}

void AudioContext::SetRawAudioPatternPitch(int t, long p, float semitones) {
  OperationLog("SetRawAudioPatternPitch")("track", t)("pattern", p)("pitch", semitones);
  if (auto node = clipsOf(tracks, t, p)) node->SetPitch(p, semitones);
}

// Gives 0 when the track is not found, so a caller should test for 0 before dividing by the
// result.
float AudioContext::GetBPM(int t, long p) {
  OperationLog("GetBPM")("track", t)("pattern", p);
  auto node = clipsOf(tracks, t, p);
  return node ? node->GetBPM(p) : 0.0f;
}

bool AudioContext::removeRawAudioPattern(int t, long p) {
  OperationLog("removeRawAudioPattern")("track", t)("pattern", p);
  auto node = clipsOf(tracks, t, p);
  return node && node->removePattern(p);
}

// Like moveAISingerPattern, this returns true once the track is found, whatever movePattern does
// with the pattern id.
bool AudioContext::moveRawAudioPattern(int t, long p, double playStart) {
  OperationLog("moveRawAudioPattern")("node", t)("pattern", p)("newPlayStart", playStart);
  auto node = clipsOf(tracks, t, p);
  if (!node) return false;
  node->movePattern(p, playStart);
  return true;
}

bool AudioContext::setRawAudioPatternSource(int t, long p, const std::string& path) {
  OperationLog("setRawAudioPatternSource")("track", t)("pattern", p)("path", path);
  auto node = clipsOf(tracks, t, 0);
  return node && node->setPatternSource(p, path);
}

bool AudioContext::setRawAudioPatternRealRange(int t, long p, double start, double end) {
  OperationLog("setRawAudioPatternRealRange")("track", t)("pattern", p)("start", start)("end", end);
  auto node = clipsOf(tracks, t, p);
  return node && node->setPatternRealRange(p, start, end);
}

bool AudioContext::setRawAudioPatternPlayRange(int t, long p, double start, double end) {
  OperationLog("setRawAudioPatternPlayRange")("track", t)("pattern", p)("playStart", start)(
      "playEnd", end);
  auto node = clipsOf(tracks, t, p);
  return node && node->setPatternPlayRange(p, start, end);
}

// Unlike setAISingerPatternRange, this takes a further flag, apply, which goes to the node
// unchanged and does not appear in the log entry.
bool AudioContext::setRawAudioPatternRange(int t, long p, double realStart, double realEnd,
                                           double playStart, double playEnd, bool apply) {
  OperationLog("setRawAudioPatternRange")("track", t)("pattern", p)("realStart", realStart)(
      "realEnd", realEnd)("playStart", playStart)("playEnd", playEnd);
  auto node = clipsOf(tracks, t, p);
  return node && node->setPatternRange(p, realStart, realEnd, playStart, playEnd, apply);
}

bool AudioContext::getRawAudioPatternRealRange(int t, long p, double& start, double& end) {
  OperationLog("getRawAudioPatternRealRange")("track", t)("pattern", p)("realStart", start)(
      "realEnd", end);
  auto node = clipsOf(tracks, t, p);
  return node && node->getPatternRealRange(p, start, end);
}

// The logged start and end are the values passed in; the node writes the answer into the same
// variables afterwards.
bool AudioContext::getRawAudioPatternPlayRange(int t, long p, double& start, double& end) {
  OperationLog("getRawAudioPatternPlayRange")("track", t)("pattern", p)("playStart", start)(
      "playEnd", end);
  auto node = clipsOf(tracks, t, p);
  return node && node->getPatternPlayRange(p, start, end);
}

// Logs after the lookup, so that the entry can hold the result. A call for an unknown track
// therefore leaves no entry, unlike getRawAudioPatternPlayDuration, which logs first.
double AudioContext::getRawAudioPatternRealDuration(int t, long p) {
  auto node = clipsOf(tracks, t, p);
  if (!node) return 0.0;
  const double duration = node->getPatternRealDuration(p);
  OperationLog("getRawAudioPatternRealDuration")("track", t)("pattern", p)("duration", duration);
  return duration;
}

double AudioContext::getRawAudioPatternPlayDuration(int t, long p) {
  OperationLog("getRawAudioPatternPlayDuration")("track", t)("pattern", p);
  auto node = clipsOf(tracks, t, p);
  return node ? node->getPatternPlayDuration(p) : 0.0;
}

std::list<std::vector<float>> AudioContext::getRawAudioPatternWaveform(int t, long p, double start,
                                                                       double duration,
                                                                       int pointsPerSecond) {
  OperationLog("getRawAudioPatternWaveform")("track", t)("pattern", p)("start", start)(
      "duration", duration)("pointPerSec", pointsPerSecond);
  auto node = clipsOf(tracks, t, p);
  if (!node) return {};
  auto lists = node->getPatternWaveform(p, start, duration, pointsPerSecond);
  // The node's container differs from the list returned here, so the elements are carried over one
  // by one. The move iterators let the list take over each vector's buffer instead of copying its
  // samples, which is why lists is not const.
  return {std::make_move_iterator(lists.begin()), std::make_move_iterator(lists.end())};
}

// Gives its answer in three parts: the returned lists, and duration and rate through the
// references. For an unknown track the list is empty and both references stay untouched, so
// callers should set them beforehand.
std::list<std::vector<float>> AudioContext::GetAudioInformation(int t, long p, double& duration,
                                                                int& rate) {
  auto node = clipsOf(tracks, t, p);
  if (!node) return {};
  auto lists = node->GetAudioInformation(p, duration, rate);
  return {std::make_move_iterator(lists.begin()), std::make_move_iterator(lists.end())};
}

}  // namespace audio
