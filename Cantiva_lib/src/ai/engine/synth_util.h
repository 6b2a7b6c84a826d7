#pragma once

#include <QByteArray>
#include <memory>

#include "works/bean/time_base.h"

namespace Nesko::Singing {
class Fragment;
class ParameterForMetadata;
class RapMetadataRequest;
class SingingAdditionMetadataRequest;
class SingingBaseMetadataRequest;
class SingingParameter;
class SingingRequest;
}  // namespace Nesko::Singing

namespace cantiva {

class FragmentFeature;

// The synthesis clock (200 frames per second, frame indexes measured from the pattern's
// real position, negative before it), the four service requests of a fragment and the
// merges of earlier replies with the user's edits that those requests carry.
//
// Builders and merges return 0 on success, kMissingBaseReply when the base (or rap)
// reply is absent and kMissingAdditionReply when the addition reply is; a request whose
// builder failed must not be sent.
class SynthUtil {
 public:
  static constexpr int kMissingBaseReply = 1;
  static constexpr int kMissingAdditionReply = 2;

  static constexpr int kFramesPerSecond = kSynthFramesPerSecond;

  // seconds x 200 rounded half away from zero in single precision.
  static int GetRoundFrameIndexFromSec(double seconds);
  static int GetFloorFrameIndexFromSec(double seconds);
  static int GetCeilFrameIndexFromSec(double seconds);
  static double GetSecFromFrameIndex(int frame);

  // The fragment's syllables as one service fragment, shifted so no frame is negative.
  static void TransferFragment(const std::shared_ptr<FragmentFeature>& fragment,
                               Nesko::Singing::Fragment* target);
  static int CreateRapBaseMetadataRequest(Nesko::Singing::RapMetadataRequest& request,
                                          const std::shared_ptr<FragmentFeature>& fragment);
  static int CreateBaseMetadataRequest(Nesko::Singing::SingingBaseMetadataRequest& request,
                                       const std::shared_ptr<FragmentFeature>& fragment);
  static int CreateAdditionMetadataRequest(Nesko::Singing::SingingAdditionMetadataRequest& request,
                                           const std::shared_ptr<FragmentFeature>& fragment);
  static int CreateWaveRequest(Nesko::Singing::SingingRequest& request,
                               const std::shared_ptr<FragmentFeature>& fragment,
                               const QByteArray& format);

  // Phones of the timing reply with the user's consonant lengths applied; into whichever
  // target is given.
  static int ConsonantMerge(const std::shared_ptr<FragmentFeature>& fragment,
                            Nesko::Singing::ParameterForMetadata* metadata,
                            Nesko::Singing::SingingParameter* singing);
  // The reply's pitch with the user's drawn pitch laid over it.
  static int MergePitch(const std::shared_ptr<FragmentFeature>& fragment,
                        Nesko::Singing::ParameterForMetadata* metadata,
                        Nesko::Singing::SingingParameter* singing);
  static int MergeBreath(const std::shared_ptr<FragmentFeature>& fragment,
                         Nesko::Singing::SingingParameter* singing);
  // The addition reply's energy with the user's power curve laid over it.
  static int MergeEnergyValue(const std::shared_ptr<FragmentFeature>& fragment,
                              Nesko::Singing::SingingParameter* singing);
};

}  // namespace cantiva
