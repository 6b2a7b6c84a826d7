/*
 * Keeps a track's patterns in a list, stamps each with its identities on entry, and finds them
 * again by position or identity. The GetPattern overloads all end in PatternAt or
 * PatternWithIdentity, which give null when nothing matches. Subclasses join in through
 * AdoptSingPattern, called on appending, and build their Clone on CopyPatternTrackFields.
 */
#include "works/bean/track/pattern_track.h"

#include <glog/logging.h>

namespace cantiva {

void PatternTrack::AddPattern(const std::shared_ptr<Pattern>& pattern) {
  if (!pattern) {
    LOG(INFO) << "AddPattern"
              << " pattern is nullptr";
    return;
  }
  AssignIdentity(*pattern);
  // The type is checked before the call because SingTrack's override casts to SingPattern without
  // a check of its own.
  if (pattern->type() == static_cast<int>(PatternType::kSing)) AdoptSingPattern(*pattern);
  patterns_.append(pattern);
}

void PatternTrack::InsertPattern(int index, const std::shared_ptr<Pattern>& pattern) {
  // An index equal to the count is refused too: with 2 patterns only 0 and 1 are accepted, and
  // adding at the end is left to AddPattern.
  if (index < 0 || index >= PatternCount()) {
    LOG(ERROR) << "Index overflow";
    return;
  }
  if (!pattern) return;
  AssignIdentity(*pattern);
  patterns_.insert(index, pattern);
}

int PatternTrack::PatternIndex(const std::shared_ptr<const Pattern>& pattern) const {
  return static_cast<int>(patterns_.indexOf(pattern));
}

void PatternTrack::RemovePattern(const std::shared_ptr<const Pattern>& pattern) {
  const int index = PatternIndex(pattern);
  if (index >= 0) patterns_.removeAt(index);
}

std::shared_ptr<Pattern> PatternTrack::RemovePattern(int index) {
  if (index < 0 || index >= PatternCount()) return nullptr;
  // The pattern leaves the list but lives on with the caller, still carrying the track id it was
  // stamped with.
  return patterns_.takeAt(index);
}

bool PatternTrack::ContainPattern(const std::shared_ptr<const Pattern>& pattern) const {
  return PatternIndex(pattern) >= 0;
}

bool PatternTrack::IsEmpty() const { return patterns_.isEmpty(); }

int PatternTrack::PatternCount() const { return static_cast<int>(patterns_.size()); }

std::shared_ptr<Pattern> PatternTrack::PatternAt(int index) const {
  if (index < 0 || index >= PatternCount()) return nullptr;
  return patterns_[index];
}

std::shared_ptr<Pattern> PatternTrack::PatternWithIdentity(int64_t identity) const {
  if (patterns_.isEmpty()) {
    LOG(ERROR) << "Pattern list is empty ";
    return nullptr;
  }
  for (const auto& pattern : patterns_) {
    if (pattern->id() == identity) return pattern;
  }
  LOG(ERROR) << "Cannot found pattern " << identity;
  return nullptr;
}

std::shared_ptr<const Pattern> PatternTrack::GetPattern(int index) const {
  return PatternAt(index);
}

std::shared_ptr<Pattern> PatternTrack::GetPattern(int index) { return PatternAt(index); }

std::shared_ptr<const Pattern> PatternTrack::GetPattern(int64_t identity) const {
  return PatternWithIdentity(identity);
}

// The argument type picks the lookup: an int is a position, an int64_t an identity. Narrowing an
// identity to int would silently search by position.
std::shared_ptr<Pattern> PatternTrack::GetPattern(int64_t identity) {
  return PatternWithIdentity(identity);
}

std::shared_ptr<const Pattern> PatternTrack::GetPattern(const PatternID& id) const {
  return PatternWithIdentity(id.pattern_ptr_id);
}

std::shared_ptr<Pattern> PatternTrack::GetPattern(const PatternID& id) {
  return PatternWithIdentity(id.pattern_ptr_id);
}

void PatternTrack::CopyPatternTrackFields(const PatternTrack& other) {
  CopyTrackFields(other);
  // The own list is emptied before the other is read, so `other` must not be this track, or its
  // patterns would be lost.
  patterns_.clear();
  for (const auto& pattern : other.patterns_) patterns_.append(pattern->Clone());
}

// Does nothing by default, as a plain pattern track has no singer to hand on.
void PatternTrack::AdoptSingPattern(Pattern&) {}

void PatternTrack::AssignIdentity(Pattern& pattern) const {
  pattern.pattern_id().track_id = track_id();
  pattern.pattern_id().pattern_ptr_id = pattern.id();
}

}  // namespace cantiva
