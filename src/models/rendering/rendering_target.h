#pragma once

#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>

#include "works/bean/tempo_map.h"

namespace cantiva {

class FragmentFeature;
class Work;

// The work the rendering results go into, as the last singing or parameter request saw it:
// the live work, of which only the result stores (behind their own lock) are written from
// the rendering threads, and a copy of its tempo map taken on the user-interface thread, so
// that placing results never reads the live song. Without a work nothing is written.
struct RenderingTarget {
  std::shared_ptr<const Work> work;
  TempoMap tempo_map;
  // The singer id of every singing track of the copy, by track id: the failure tips name
  // the singer of a failed fragment without reading the live song.
  QMap<int64_t, QString> track_singers;

  void AddBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) const;
  void RemoveBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) const;
  void AddAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) const;
  void RemoveAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) const;
};

}  // namespace cantiva
