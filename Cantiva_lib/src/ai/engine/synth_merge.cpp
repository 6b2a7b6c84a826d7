// The per-frame parameters of the addition and wave requests: earlier replies merged with
// the user's consonant lengths, pitch and power.
#include <glog/logging.h>

#include <QList>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ai/data/fragment_feature.h"
#include "ai/engine/synth_reply_check.h"
#include "ai/engine/synth_util.h"
#include "fastspeech_singing_v3.pb.h"
#include "util/line_util.h"

namespace cantiva {

using namespace Nesko::Singing;

namespace {

const google::protobuf::RepeatedPtrField<PredictedPhone>* TimingPhones(
    const FragmentFeature& fragment) {
  if (fragment.is_rap_)
    return fragment.rap_reply_ ? &fragment.rap_reply_->predictedphones() : nullptr;
  return fragment.base_reply_ ? &fragment.base_reply_->predictedphones() : nullptr;
}

const google::protobuf::RepeatedField<float>* TimingPitch(const FragmentFeature& fragment) {
  if (fragment.is_rap_) return fragment.rap_reply_ ? &fragment.rap_reply_->f0s() : nullptr;
  return fragment.base_reply_ ? &fragment.base_reply_->f0s() : nullptr;
}

// Replies are checked where they enter; replies read back from elsewhere (a cache) are held to
// the same range here, so no time converts to an int out of range.
int PhoneFrame(float seconds) {
  constexpr double kLastFrame = kMaxReplySeconds * SynthUtil::kFramesPerSecond;
  const double frame = std::round(static_cast<double>(seconds) * SynthUtil::kFramesPerSecond);
  if (!(frame > 0.0)) return 0;
  return static_cast<int>(std::min(frame, kLastFrame));
}

// A phone name is the phone id in decimal; anything else is sung as silence.
int PhoneId(const std::string& name) {
  bool ok = false;
  const int id = QString::fromStdString(name).toInt(&ok);
  return ok ? id : 3;
}

// n values: the reply's list, padded with its last value (zeros when it has none).
QList<float> PaddedFrames(const google::protobuf::RepeatedField<float>& values, int n) {
  QList<float> frames(n, 0.0f);
  for (int i = 0; i < n && i < values.size(); ++i) frames[i] = values[i];
  if (!values.empty()) {
    for (int i = values.size(); i < n; ++i) frames[i] = values[values.size() - 1];
  }
  return frames;
}

// Writes phone frames into both targets alike.
class PhoneTargets {
 public:
  PhoneTargets(ParameterForMetadata* metadata, SingingParameter* singing, bool rap)
      : metadata_(metadata), singing_(singing), rap_(rap) {}

  void Append(int id, int frame, bool framing) {
    if (metadata_) {
      Phone* phone = metadata_->add_phones();
      // The rap timing reports breaths the addition stage knows only as silences.
      phone->set_id(rap_ && framing && id == 4 ? 3 : id);
      phone->set_startframeindex(frame);
    }
    if (singing_) {
      Phone* phone = singing_->add_phones();
      phone->set_id(id);
      phone->set_startframeindex(frame);
    }
  }

  void SetFrame(int index, int frame) {
    if (metadata_ && index < metadata_->phones_size()) {
      metadata_->mutable_phones(index)->set_startframeindex(frame);
    }
    if (singing_ && index < singing_->phones_size()) {
      singing_->mutable_phones(index)->set_startframeindex(frame);
    }
  }

 private:
  ParameterForMetadata* metadata_;
  SingingParameter* singing_;
  bool rap_;
};

}  // namespace

int SynthUtil::ConsonantMerge(const std::shared_ptr<FragmentFeature>& fragment,
                              ParameterForMetadata* metadata, SingingParameter* singing) {
  const auto* phones = TimingPhones(*fragment);
  if (!phones) {
    LOG(ERROR) << "ConsonantMerge"
               << ", base reply is nullptr";
    return kMissingBaseReply;
  }
  PhoneTargets targets(metadata, singing, fragment->is_rap_);
  const int count = phones->size();
  const auto& syllables = fragment->syllables_;
  int u = 0;
  for (int s = 0; s < syllables.size() && u < count; ++s) {
    const SyllableFeature& syllable = *syllables[s];
    if (syllable.EmptyOrSp()) {
      targets.Append(PhoneId((*phones)[u].phonename()), PhoneFrame((*phones)[u].starttimeinsec()),
                     true);
      ++u;
      continue;
    }
    // A reply shorter than the syllables need ends the merge where it ends.
    if (u + 2 >= count) break;
    for (int k = u; k < u + 3; ++k) {
      targets.Append(PhoneId((*phones)[k].phonename()), PhoneFrame((*phones)[k].starttimeinsec()),
                     false);
    }
    const int consonant = syllable.consonant_duration_;
    if (consonant > 0) {
      const int vowel = PhoneFrame((*phones)[u + 1].starttimeinsec());
      // In 64 bits: a consonant length comes from the song and may be as large as an int.
      const std::int64_t consonant_start = static_cast<std::int64_t>(vowel) - consonant;
      targets.SetFrame(u, ClampToInt(consonant_start));
      if (s > 0 && !syllables[s - 1]->EmptyOrSp() && u >= 2) {
        const int previous_vowel = PhoneFrame((*phones)[u - 2].starttimeinsec());
        targets.SetFrame(u - 1, ClampToInt((previous_vowel + consonant_start) / 2));
      }
    }
    u += 3;
  }
  return 0;
}

int SynthUtil::MergePitch(const std::shared_ptr<FragmentFeature>& fragment,
                          ParameterForMetadata* metadata, SingingParameter* singing) {
  const auto* reply_pitch = TimingPitch(*fragment);
  if (!reply_pitch) {
    LOG(ERROR) << "MergePitch"
               << ", base reply is nullptr";
    return kMissingBaseReply;
  }
  const int n = fragment->GetFrameCount() + 3;
  QList<float> f0 = PaddedFrames(*reply_pitch, n);
  const float lo = LineUtil::GetF0(30);
  const float hi = LineUtil::GetF0(117);
  if (fragment->curves_) {
    const QList<float>& user = fragment->Curve(CurveType::kPitch);
    for (int i = 0; i < user.size() && i < n; ++i) {
      const float v = user[i];
      if (v >= lo && v <= hi) {
        f0[i] = v;
      } else if (v > hi) {
        LOG(WARNING) << "Error user pitch " << v << ", index " << i;
      }
    }
  }
  if (metadata) {
    for (float value : f0) metadata->add_f0(value);
  } else if (singing) {
    for (float value : f0) {
      // A frame without pitch is sent as log 0 rather than minus infinity.
      singing->add_logf0(value > 0 ? std::log(value) : 0.0f);
      singing->add_orif0(value);
    }
  }
  return 0;
}

int SynthUtil::MergeBreath(const std::shared_ptr<FragmentFeature>& fragment,
                           SingingParameter* singing) {
  if (!fragment->addition_reply_) {
    LOG(ERROR) << "MergeBreath"
               << ", addition reply is nullptr";
    return kMissingAdditionReply;
  }
  const QList<float> breath =
      PaddedFrames(fragment->addition_reply_->breath(), fragment->GetFrameCount() + 3);
  if (singing) {
    for (float value : breath) singing->add_apvalue(value);
  }
  return 0;
}

int SynthUtil::MergeEnergyValue(const std::shared_ptr<FragmentFeature>& fragment,
                                SingingParameter* singing) {
  if (!fragment->addition_reply_) {
    LOG(ERROR) << "MergeEnergyValue"
               << ", addition reply is nullptr";
    return kMissingAdditionReply;
  }
  const int n = fragment->GetFrameCount() + 3;
  QList<float> energy = PaddedFrames(fragment->addition_reply_->energy(), n);
  if (fragment->curves_) {
    const QList<float>& user = fragment->Curve(CurveType::kPower);
    for (int i = 0; i < user.size() && i < n; ++i) {
      const float x = user[i];
      if (x >= 0 && x <= 1) {
        energy[i] = x;
      } else if (x > 1) {
        LOG(INFO) << "Error energy value " << x << ", index " << i;
      }
    }
  }
  if (singing) {
    for (float value : energy) singing->add_energyvalue(value);
  }
  return 0;
}

}  // namespace cantiva
