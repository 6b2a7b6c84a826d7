#include "preparation_json.h"

#include <QJsonArray>

namespace cantiva {

namespace {

QJsonArray SyllablesToJson(const QList<std::shared_ptr<QuantifiedSyllable>>& syllables,
                           double start) {
  QJsonArray result;
  double time = start;
  for (const auto& syllable : syllables) {
    QJsonArray notes;
    for (const auto& note : syllable->notes_) {
      notes.append(QJsonObject{{"key", note->key_index()},
                               {"duration", note->duration()},
                               {"lyric", note->lyric()},
                               {"pronouncing", note->pronouncing()}});
    }
    result.append(QJsonObject{{"start", time},
                              {"duration", syllable->Duration()},
                              {"silence", syllable->Empty()},
                              {"consonant", syllable->consonant_time()},
                              {"breath", syllable->breath_time()},
                              {"notes", notes}});
    time += syllable->Duration();
  }
  return result;
}

QJsonObject ScoreToJson(const QuantifiedScore& score) {
  return QJsonObject{{"start", score.start_time_},
                     {"duration", score.Duration()},
                     {"rap", score.is_rap_},
                     {"real_start", score.real_start_time_},
                     {"curve_values", score.user_curves_ ? score.user_curves_->Size() : 0},
                     {"syllables", SyllablesToJson(score.syllables_, score.start_time_)}};
}

QJsonObject FragmentToJson(const QuantifiedFragment& fragment) {
  return QJsonObject{{"start", fragment.start_time_},
                     {"end", fragment.end_time()},
                     {"head_pad", fragment.head_pad_},
                     {"fade1", QJsonArray{fragment.fade_start1_, fragment.fade_end1_}},
                     {"fade2", QJsonArray{fragment.fade_start2_, fragment.fade_end2_}},
                     {"syllables", SyllablesToJson(fragment.syllables_, fragment.start_time_)}};
}

QJsonObject FeatureToJson(const FragmentFeature& feature) {
  QJsonArray syllables;
  for (const auto& syllable : feature.syllables_) {
    QJsonArray notes;
    for (const auto& note : syllable->notes_) {
      notes.append(QJsonObject{{"frame", note->start_frame_index_},
                               {"pitch", note->pitch_},
                               {"lyric", QString::fromUtf8(note->lyric_)}});
    }
    QJsonArray phones;
    for (int32_t id : syllable->phone_ids_) phones.append(id);
    syllables.append(QJsonObject{{"phones", phones},
                                 {"consonant_frames", syllable->consonant_duration_},
                                 {"note_id", QString::number(syllable->note_id_)},
                                 {"notes", notes}});
  }
  return QJsonObject{{"start", feature.GetStartInSec()},
                     {"end", feature.GetEndInSec()},
                     {"frame_count", feature.GetFrameCount()},
                     {"lyrics", feature.get_fragment_lyrics()},
                     {"fade1", QJsonArray{feature.fade_start1_, feature.fade_end1_}},
                     {"fade2", QJsonArray{feature.fade_start2_, feature.fade_end2_}},
                     {"curve_frames", feature.curves_ ? feature.curves_->Size() : 0},
                     {"syllables", syllables}};
}

}  // namespace

QJsonObject PreparationToJson(const std::shared_ptr<QuantifiedScore>& score,
                              const QList<std::shared_ptr<QuantifiedFragment>>& fragments,
                              const QList<std::shared_ptr<FragmentFeature>>& features) {
  QJsonArray fragment_list;
  for (const auto& fragment : fragments) fragment_list.append(FragmentToJson(*fragment));
  QJsonArray feature_list;
  for (const auto& feature : features) feature_list.append(FeatureToJson(*feature));
  return QJsonObject{{"score", score ? QJsonValue(ScoreToJson(*score)) : QJsonValue()},
                     {"fragments", fragment_list},
                     {"features", feature_list}};
}

}  // namespace cantiva
