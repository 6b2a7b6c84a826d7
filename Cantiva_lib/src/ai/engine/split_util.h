#pragma once

#include <QList>
#include <memory>

#include "ai/data/fragment_feature.h"
#include "ai/data/quantified_fragment.h"
#include "ai/data/quantified_score.h"

namespace cantiva {

// Cuts a score into fragments of at most about 6.2 s and turns them into the frame-based
// features the synthesis requests are built from.
class SplitUtil {
 public:
  // The most syllables a fragment of a short sub-score takes.
  static constexpr int kFragmentMaxNoteCount = 99;

  // The fragments of `score` in time order; empty for a null or empty score.
  static QList<std::shared_ptr<QuantifiedFragment>> SplitFragment(
      const std::shared_ptr<QuantifiedScore>& score);
  // Appends the sub-scores of `score`, cut at every silence longer than 0.99 s.
  static void CutScoreByNotesPad(QList<std::shared_ptr<QuantifiedScore>>& sub_scores,
                                 const std::shared_ptr<QuantifiedScore>& score);
  // Appends the fragments of every sub-score, in order.
  static void CutFragmentsBySyllableFeature(
      QList<std::shared_ptr<QuantifiedFragment>>& fragments,
      const QList<std::shared_ptr<QuantifiedScore>>& sub_scores);
  static void SetQuantifiedFragmentTime(int, double time,
                                        const std::shared_ptr<QuantifiedFragment>& fragment);

  // One feature per fragment, in order, framed by silences, with breaths and phone ids.
  // Sets the fragments' head pads and hands their curve windows to the features.
  static QList<std::shared_ptr<FragmentFeature>> TransferFragment(
      const std::shared_ptr<QuantifiedScore>& score,
      const QList<std::shared_ptr<QuantifiedFragment>>& fragments);
};

}  // namespace cantiva
