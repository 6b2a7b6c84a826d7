/*
 * Writes the score, the fragments and their features as one JSON object. PreparationToJson calls
 * ScoreToJson once and then FragmentToJson and FeatureToJson for each list entry, and these share
 * small helpers for ids, curves, fonts and syllables. The data is only read, and the arrays keep
 * the order of the lists. Absent parts are written as null under their usual key, so a reader can
 * tell a missing curve set or reply from an empty one.
 */
#include "preparation_json.h"

#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <string>

#include "fastspeech_singing_v3.pb.h"

namespace cantiva {

namespace {

// 64-bit identities and hashes as decimal text: JSON numbers keep only 53 bits.
QJsonValue IdText(uint64_t id) { return QString::number(id); }
// The signed overload keeps the sign. Passed as unsigned, an id of -1 would come out as
// 18446744073709551615.
QJsonValue IdText(int64_t id) { return QString::number(id); }

// Gives null when there is no container, and three arrays, possibly empty, when there is one.
QJsonValue CurvesToJson(const std::shared_ptr<CurveContainer>& curves) {
  if (!curves) return QJsonValue();
  QJsonObject object;
  // The position in this list is the curve's type number, so the order must follow the numbering
  // of the types. A type added without a name would leave a null pointer here.
  const char* const names[kCurveTypeCount] = {"pitch", "power", "volume"};
  for (int type = 0; type < kCurveTypeCount; ++type) {
    QJsonArray values;
    for (const float value : curves->Curve(type)) values.append(value);
    object[names[type]] = values;
  }
  return object;
}

// The audio ids tell where the pattern sits in the audio engine, the other two which pattern and
// track of the song it is. The audio track is written as a number and the rest as text, so a
// reader must not expect one kind for the four.
QJsonObject PatternIdToJson(const PatternID& id) {
  return QJsonObject{{"pattern", IdText(id.pattern_ptr_id)},
                     {"track", IdText(id.track_id.track_ptr_id)},
                     {"audio_track", id.audio_track_id},
                     {"audio_pattern", IdText(id.audio_pattern_id)}};
}

// The message is printed by protobuf and parsed again, so that it nests as an object instead of as
// one escaped string. Protobuf's default printing puts field names in lowerCamelCase and leaves
// out plain fields that hold their default value. A missing reply and one that cannot be printed
// both give null.
QJsonValue ReplyToJson(const google::protobuf::Message* reply) {
  if (reply == nullptr) return QJsonValue();
  std::string json;
  if (!google::protobuf::util::MessageToJsonString(*reply, &json).ok()) return QJsonValue();
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

// Five arguments of one type stand side by side, so swapping two would compile and mislabel the
// fonts. Both callers pass phone, pitch, power, energy, wave.
QJsonObject FontIdsToJson(const QByteArray& phone, const QByteArray& pitch, const QByteArray& power,
                          const QByteArray& energy, const QByteArray& wave) {
  return QJsonObject{{"phone", QString::fromUtf8(phone)},
                     {"pitch", QString::fromUtf8(pitch)},
                     {"power", QString::fromUtf8(power)},
                     {"energy", QString::fromUtf8(energy)},
                     {"wave", QString::fromUtf8(wave)}};
}

QJsonObject QuantifiedNoteToJson(const QuantifiedNote& note) {
  return QJsonObject{{"key", note.key_index()},
                     {"duration", note.duration()},
                     {"lyric", note.lyric()},
                     {"pronouncing", note.pronouncing()},
                     {"note_id", IdText(note.note_id())},
                     {"consonant_time", note.consonant_time()},
                     {"breath_time", note.breath_time()},
                     {"silent_time", note.silent_time()},
                     {"start_time_in_sec", note.start_time_in_sec_},
                     {"end_time_in_sec", note.end_time_in_sec_},
                     {"tone", note.tone_},
                     {"left_pitch", note.left_pitch_},
                     {"right_pitch", note.right_pitch_}};
}

QJsonArray SyllablesToJson(const QList<std::shared_ptr<QuantifiedSyllable>>& syllables,
                           double start) {
  QJsonArray result;
  double time = start;
  for (const auto& syllable : syllables) {
    QJsonArray notes;
    for (const auto& note : syllable->notes_) notes.append(QuantifiedNoteToJson(*note));
    result.append(QJsonObject{{"start", time},
                              {"duration", syllable->Duration()},
                              {"silence", syllable->Empty()},
                              {"consonant", syllable->consonant_time()},
                              {"breath", syllable->breath_time()},
                              {"notes", notes}});
    // Silent syllables advance the time as well, which keeps the sung ones after them in place.
    time += syllable->Duration();
  }
  return result;
}

// The syllables are laid out from start_time_, the same value printed as start, while real_start
// is a separate field. A curve_values of 0 can mean no curves or empty ones; user_curves is null
// only in the first case.
QJsonObject ScoreToJson(const QuantifiedScore& score) {
  return QJsonObject{
      {"start", score.start_time_},
      {"duration", score.Duration()},
      {"rap", score.is_rap_},
      {"using_note_pitch", score.is_using_note_pitch_},
      {"real_start", score.real_start_time_},
      {"real_duration", score.real_duration_},
      {"pattern_real_pos", score.pattern_real_pos_},
      {"pattern_real_dur", score.pattern_real_dur_},
      {"pattern_id", PatternIdToJson(score.pattern_id_)},
      {"font_ids", FontIdsToJson(score.phone_font_id_, score.pitch_font_id_, score.power_font_id_,
                                 score.energy_font_id_, score.wave_font_id_)},
      {"curve_values", score.user_curves_ ? score.user_curves_->Size() : 0},
      {"user_curves", CurvesToJson(score.user_curves_)},
      {"syllables", SyllablesToJson(score.syllables_, score.start_time_)}};
}

// Syllable times begin at the fragment's own start_time_, so they share a time line with the start
// and end printed here. Each fade is a pair of start and end.
QJsonObject FragmentToJson(const QuantifiedFragment& fragment) {
  return QJsonObject{{"start", fragment.start_time_},
                     {"end", fragment.end_time()},
                     {"head_pad", fragment.head_pad_},
                     {"fade1", QJsonArray{fragment.fade_start1_, fragment.fade_end1_}},
                     {"fade2", QJsonArray{fragment.fade_start2_, fragment.fade_end2_}},
                     {"curves", CurvesToJson(fragment.curves_)},
                     {"syllables", SyllablesToJson(fragment.syllables_, fragment.start_time_)}};
}

// The lyric is held as UTF-8 bytes here and must be decoded, unlike the lyric of a QuantifiedNote,
// which goes into the object as it is.
QJsonObject NoteFeatureToJson(const NoteFeature& note) {
  return QJsonObject{
      {"frame", note.start_frame_index_},         {"pitch", note.pitch_},
      {"lyric", QString::fromUtf8(note.lyric_)},  {"start_time_in_sec", note.start_time_in_sec_},
      {"end_time_in_sec", note.end_time_in_sec_}, {"tone", note.tone_},
      {"left_pitch", note.left_pitch_},           {"right_pitch", note.right_pitch_}};
}

// The syllables are built first because they nest two deep, phones and notes inside each. Unlike
// those of a score or fragment, they get no start time: their position shows in the frame of their
// notes, and the consonant length is given in frames.
QJsonObject FeatureToJson(const FragmentFeature& feature) {
  QJsonArray syllables;
  for (const auto& syllable : feature.syllables_) {
    QJsonArray notes;
    for (const auto& note : syllable->notes_) notes.append(NoteFeatureToJson(*note));
    QJsonArray phones;
    for (int32_t id : syllable->phone_ids_) phones.append(id);
    syllables.append(QJsonObject{{"phones", phones},
                                 {"consonant_frames", syllable->consonant_duration_},
                                 {"note_id", IdText(syllable->note_id_)},
                                 {"notes", notes}});
  }
  // The five hash and cache ids and the fragment id go through IdText, so two outputs can be
  // compared digit by digit. The replies are passed as borrowed pointers, which ReplyToJson does
  // not keep.
  return QJsonObject{{"start", feature.GetStartInSec()},
                     {"end", feature.GetEndInSec()},
                     {"frame_count", feature.GetFrameCount()},
                     {"lyrics", feature.get_fragment_lyrics()},
                     {"fade1", QJsonArray{feature.fade_start1_, feature.fade_end1_}},
                     {"fade2", QJsonArray{feature.fade_start2_, feature.fade_end2_}},
                     {"hash_id", IdText(feature.hash_id_)},
                     {"cache_id", IdText(feature.cache_id_)},
                     {"base_hash_id", IdText(feature.base_hash_id_)},
                     {"addition_hash_id", IdText(feature.addition_hash_id_)},
                     {"wave_hash_id", IdText(feature.wave_hash_id_)},
                     {"font_ids", FontIdsToJson(feature.phone_font_id_, feature.pitch_font_id_,
                                                feature.power_font_id_, feature.energy_font_id_,
                                                feature.wave_font_id_)},
                     {"rap_reply", ReplyToJson(feature.rap_reply_.get())},
                     {"base_reply", ReplyToJson(feature.base_reply_.get())},
                     {"addition_reply", ReplyToJson(feature.addition_reply_.get())},
                     {"wave_reply", ReplyToJson(feature.wave_reply_.get())},
                     {"fragment_id", IdText(feature.fragment_id_)},
                     {"pattern_id", PatternIdToJson(feature.pattern_id_)},
                     {"set_base", feature.is_set_base_},
                     {"set_addition", feature.is_set_addition_},
                     {"set_audio", feature.is_set_audio_},
                     {"real_start", feature.real_start_time_},
                     {"real_duration", feature.real_duration_},
                     {"fragment_start", feature.fragment_start_time_},
                     {"fragment_end", feature.fragment_end_time_},
                     {"pattern_real_pos", feature.pattern_real_pos_},
                     {"pattern_real_dur", feature.pattern_real_dur_},
                     {"rap", feature.is_rap_},
                     {"head_silence", feature.head_sil_len_in_sec_},
                     {"tail_silence", feature.tail_sil_len_in_sec_},
                     {"using_note_pitch", feature.is_using_note_pitch_},
                     {"curve_frames", feature.curves_ ? feature.curves_->Size() : 0},
                     {"curves", CurvesToJson(feature.curves_)},
                     {"syllables", syllables}};
}

}  // namespace

// The score may be null, but the entries of both lists are dereferenced without a test and must
// not be. The two lists are written independently, so nothing here requires them to have the same
// length.
QJsonObject PreparationToJson(const std::shared_ptr<QuantifiedScore>& score,
                              const QList<std::shared_ptr<QuantifiedFragment>>& fragments,
                              const QList<std::shared_ptr<FragmentFeature>>& features) {
  QJsonArray fragment_list;
  for (const auto& fragment : fragments) fragment_list.append(FragmentToJson(*fragment));
  QJsonArray feature_list;
  for (const auto& feature : features) feature_list.append(FeatureToJson(*feature));
  // A null value, unlike an undefined one, stays in a QJsonObject, so the score key is present
  // even without a score.
  return QJsonObject{{"score", score ? QJsonValue(ScoreToJson(*score)) : QJsonValue()},
                     {"fragments", fragment_list},
                     {"features", feature_list}};
}

}  // namespace cantiva
