#pragma once

#include <memory>

#include "models/work/user_work_center.h"

namespace cantiva {

// The open song for writing, for fixtures that build a made-up song in place once a work is
// open: the tests, the benchmarks and the widget gallery. The application itself writes the song
// only through SongEdits; nothing under src/ includes this header.
class SongFixtureAccess {
 public:
  static std::shared_ptr<Work> CurrentWork(const UserWorkCenter& works) {
    return works.EditableCurWork(SongWriteKey());
  }
  static std::shared_ptr<Work> CurrentWork() { return CurrentWork(*UserWorkCenter::instance()); }
};

}  // namespace cantiva
