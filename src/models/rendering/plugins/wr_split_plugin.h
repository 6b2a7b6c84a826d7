#pragma once

#include <QList>
#include <memory>

#include "ai/data/fragment_feature.h"
#include "ai/data/quantified_fragment.h"
#include "ai/data/quantified_score.h"
#include "models/rendering/wr_plugin_interface.h"

namespace cantiva {

// A score to its fragments: cut, then turned into new fragment features (no replies, no
// flags, engine fragment id -1).
class WRSplitPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_split_plugin";

  QList<std::shared_ptr<QuantifiedFragment>> SplitFragmentByQuantifiedScore(
      const std::shared_ptr<QuantifiedScore>& score);
  QList<std::shared_ptr<FragmentFeature>> TransferFragment(
      const std::shared_ptr<QuantifiedScore>& score,
      const QList<std::shared_ptr<QuantifiedFragment>>& fragments);
};

}  // namespace cantiva
