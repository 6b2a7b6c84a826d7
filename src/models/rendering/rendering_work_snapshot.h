#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

class SingPattern;
class Work;

// What a singing or parameter request reads of the song, copied on the user-interface
// thread when the request is sent, so that the provider thread never reads what the user
// edits meanwhile.
//
// The discipline of the whole pipeline:
// - Requests read only this copy (patterns, notes, curves, tempo map, dirty flags).
// - Results go into the live work's result stores, which have a lock of their own.
// - Everything else the pipeline writes into the live work (the fragment infos the track
//   view paints, dirty flags set again) is posted to the user-interface thread.
// - A singing request clears the live dirty flags when the copy is taken, so that an edit
//   made after that sets them again and is rendered by the next request; when the request
//   stops before it comes to a pattern, that pattern's flag is set again.
struct RenderingWorkSnapshot {
  // On the user-interface thread: the current work copied, its result stores fitted to its
  // patterns and, for a singing request, its dirty flags cleared. Null without a current
  // work.
  static std::shared_ptr<const RenderingWorkSnapshot> Take(bool clears_dirty_flags);

  std::shared_ptr<const Work> work;
  std::weak_ptr<const Work> live;
  // The patterns whose live dirty flag was cleared when the copy was taken.
  QList<PatternID> cleared_dirty;
};

// Runs `change` on the user-interface thread with the live singing pattern of `id`, when
// the work and the pattern still exist.
void PostToLivePattern(const std::weak_ptr<const Work>& live, const PatternID& id,
                       std::function<void(const SingPattern&)> change);

}  // namespace cantiva
