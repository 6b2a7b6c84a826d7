#pragma once

#include <QList>
#include <cstdint>
#include <memory>

#include "works/bean/pattern/pattern.h"
#include "works/bean/pattern/pattern_id.h"
#include "works/bean/track/track.h"

namespace cantiva {

// A track holding an ordered list of patterns (the order of adding, not the timeline).
// Adding a pattern gives its PatternID the pattern's and this track's identities.
class PatternTrack : public Track {
 public:
  PatternTrack() = default;

  // Appends; a singing pattern takes the track's singer. A null pattern is logged and
  // ignored.
  void AddPattern(const std::shared_ptr<Pattern>& pattern);
  // Inserts before `index` (0 <= index < PatternCount(); anything else is logged as
  // "Index overflow" and ignored). The singer is not copied.
  void InsertPattern(int index, const std::shared_ptr<Pattern>& pattern);
  // Index of the first entry holding that pattern object, or -1.
  int PatternIndex(const std::shared_ptr<Pattern>& pattern) const;
  // Removes the first entry holding that pattern object; nothing when absent.
  void RemovePattern(const std::shared_ptr<Pattern>& pattern);
  // Removes and returns the pattern at `index`; null when `index` is out of range.
  std::shared_ptr<Pattern> RemovePattern(int index);
  bool ContainPattern(const std::shared_ptr<Pattern>& pattern) const;
  bool IsEmpty() const;
  int PatternCount() const;
  // 0 <= index < PatternCount(); null outside.
  std::shared_ptr<Pattern> GetPattern(int index) const;
  // The pattern with that identity, or null (logged).
  std::shared_ptr<Pattern> GetPattern(int64_t identity) const;
  std::shared_ptr<Pattern> GetPattern(const PatternID& id) const;
  const QList<std::shared_ptr<Pattern>>& patterns() const { return patterns_; }

 protected:
  // Copies the track fields and deep copies of the patterns, identities kept.
  void CopyPatternTrackFields(const PatternTrack& other);
  // Called for a singing pattern when it is added; singing tracks hand it their singer.
  virtual void AdoptSingPattern(Pattern& pattern);

 private:
  void AssignIdentity(Pattern& pattern) const;

  QList<std::shared_ptr<Pattern>> patterns_;
};

}  // namespace cantiva
