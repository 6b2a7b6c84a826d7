#pragma once

#include <QList>
#include <cstdint>
#include <memory>

#include "util/const_elements_view.h"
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
  void InsertPattern(int index, const std::shared_ptr<Pattern>& pattern);
  int PatternIndex(const std::shared_ptr<const Pattern>& pattern) const;
  // Takes `pattern` out of the track; nothing when the track does not hold it.
  void RemovePattern(const std::shared_ptr<const Pattern>& pattern);
  std::shared_ptr<Pattern> RemovePattern(int index);
  bool ContainPattern(const std::shared_ptr<const Pattern>& pattern) const;
  bool IsEmpty() const;
  int PatternCount() const;

  // A const track lends its patterns for reading only; the track's writers hold it mutable.
  std::shared_ptr<const Pattern> GetPattern(int index) const;
  std::shared_ptr<Pattern> GetPattern(int index);
  std::shared_ptr<const Pattern> GetPattern(int64_t identity) const;
  std::shared_ptr<Pattern> GetPattern(int64_t identity);
  std::shared_ptr<const Pattern> GetPattern(const PatternID& id) const;
  std::shared_ptr<Pattern> GetPattern(const PatternID& id);
  ConstElementsView<Pattern> patterns() const { return ConstElementsView<Pattern>(patterns_); }
  const QList<std::shared_ptr<Pattern>>& patterns() { return patterns_; }

 protected:
  // Copies the track fields and deep copies of the patterns, identities kept.
  void CopyPatternTrackFields(const PatternTrack& other);
  // Called for a singing pattern when it is added; singing tracks hand it their singer.
  virtual void AdoptSingPattern(Pattern& pattern);

 private:
  void AssignIdentity(Pattern& pattern) const;
  std::shared_ptr<Pattern> PatternAt(int index) const;
  std::shared_ptr<Pattern> PatternWithIdentity(int64_t identity) const;

  QList<std::shared_ptr<Pattern>> patterns_;
};

}  // namespace cantiva
