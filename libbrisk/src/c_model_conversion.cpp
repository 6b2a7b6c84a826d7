/*
 * Converts a CvAppModel to a tree of plain C records and back, and frees such a tree. toCModel
 * walks the model top down and hangs tempos, beats, tracks, notes and curve points on singly
 * linked chains of brisk_node, whose data pointer carries the element. fromCModel walks the same
 * chains and copies what it finds into Qt objects. A built tree consists of calloc and malloc
 * blocks, so freeCModel releases it with free. The three mirror each other: a pointer field added
 * to a record needs a line for building, reading and freeing alike.
 */
#include "c_model_conversion.h"

#include <cstdlib>
#include <cstring>

namespace Brisk {
namespace {

// The zeroed bytes matter as much as the memory: pointer fields that a caller does not set stay
// null, and a fresh node ends its chain. No constructor runs, so T has to be a plain C record.
template <typename T>
T* allocZeroed() {
  auto* record = static_cast<T*>(std::calloc(1, sizeof(T)));
  Q_CHECK_PTR(record);
  return record;
}

// Output texts are exact-length UTF-8 without a terminating zero; empty is null.
void putText(const QString& text, char** pointer, int32_t* length) {
  // The length counts UTF-8 bytes, not characters: a text holding only é is one QString unit but
  // gives length 2.
  const QByteArray utf8 = text.toUtf8();
  *pointer = nullptr;
  *length = 0;
  // Leaving here keeps malloc away from size 0, for which it may return null and trip the check
  // below.
  if (utf8.isEmpty()) return;
  *pointer = static_cast<char*>(std::malloc(utf8.size()));
  Q_CHECK_PTR(*pointer);
  std::memcpy(*pointer, utf8.constData(), utf8.size());
  *length = static_cast<int32_t>(utf8.size());
}

// Input texts: null is empty, a negative length means zero-terminated.
QString takeText(const char* pointer, int32_t length) {
  if (pointer == nullptr) return QString();
  // Only a text with a terminating zero may come with a negative length. Texts made by putText
  // have none and must be read by their length.
  if (length < 0) return QString::fromUtf8(pointer);
  return QString::fromUtf8(pointer, length);
}

// Appends nodes at the end of a chain in constant time.
class ChainBuilder {
 public:
  explicit ChainBuilder(brisk_node** head) : tail_(head) { *head = nullptr; }
  void append(void* data) {
    auto* node = allocZeroed<brisk_node>();
    node->data = data;
    *tail_ = node;
    // From now on the next append fills this node's link. For elements A and B, the first append
    // writes the head and the second writes A's next; B's next is still null from allocZeroed and
    // ends the chain.
    tail_ = &node->next;
  }

 private:
  // Address of the link to fill next, inside the caller's record or the last node, so neither may
  // move or be freed while the builder is in use.
  brisk_node** tail_;
};

template <typename Visit>
void forEachNode(const brisk_node* node, Visit visit) {
  for (; node != nullptr; node = node->next) visit(node->data);
}

// Frees every node of a chain after handing its element to freeElement.
template <typename FreeElement>
void freeChain(brisk_node* node, FreeElement freeElement) {
  while (node != nullptr) {
    brisk_node* next = node->next;
    freeElement(node->data);
    std::free(node);
    node = next;
  }
}

// Fits only elements that own no memory of their own, such as curve points, tempos and beats.
// Notes and tracks hold pointers and need freeCNote or freeCTrack, or their texts and inner chains
// would leak.
void freePlainChain(brisk_node* node) {
  freeChain(node, [](void* data) { std::free(data); });
}

// Absent and empty curves both become an empty chain.
brisk_node* toCCurve(const QSharedPointer<CvLineParam>& curve) {
  brisk_node* head = nullptr;
  if (curve.isNull()) return head;
  ChainBuilder chain(&head);
  for (const CvLineParamPoint& point : *curve) {
    auto* record = allocZeroed<brisk_cantiva_point>();
    record->pos = point.pos;
    record->value = point.value;
    chain.append(record);
  }
  return head;
}

// Since a null head gives a null pointer, a curve that was present but had no points comes back
// from a round trip as absent.
QSharedPointer<CvLineParam> fromCCurve(const brisk_node* head) {
  if (head == nullptr) return {};
  auto curve = QSharedPointer<CvLineParam>::create();
  forEachNode(head, [&](const void* data) {
    const auto* point = static_cast<const brisk_cantiva_point*>(data);
    curve->push_back({point->pos, point->value});
  });
  return curve;
}

// A null source stays a null pointer, which tells an absent part from one with zero values. The
// copy callback gets a zeroed record and may itself allocate, as the vibrato does for its two
// curves.
template <typename C, typename Cv, typename Copy>
C* toCOptional(const QSharedPointer<Cv>& source, Copy copy) {
  if (source.isNull()) return nullptr;
  C* record = allocZeroed<C>();
  copy(*source, record);
  return record;
}

template <typename Cv, typename C, typename Copy>
QSharedPointer<Cv> fromCOptional(const C* source, Copy copy) {
  if (source == nullptr) return {};
  auto record = QSharedPointer<Cv>::create();
  copy(*source, record.data());
  return record;
}

// The returned record owns its three optional parts, the two vibrato curves and both texts;
// freeCNote has to release exactly these.
brisk_cantiva_note* toCNote(const CvNote& note) {
  auto* record = allocZeroed<brisk_cantiva_note>();
  record->overlapped = note.overlapped;
  record->note_phone_info = toCOptional<brisk_cantiva_phone_info>(
      note.notePhoneInfo, [](const CvNotePhoneInfo& from, brisk_cantiva_phone_info* to) {
        to->head_phone_time_in_sec = from.headPhoneTimeInSec;
        to->mid_part_over_tail_part_ratio = from.midPartOverTailPartRatio;
      });
  record->vibrato_percent = note.vibratoPercent;
  record->vibrato = toCOptional<brisk_cantiva_vibrato_style>(
      note.vibrato, [](const CvVibratoStyle& from, brisk_cantiva_vibrato_style* to) {
        to->is_anti_phase = from.isAntiPhase;
        to->amp_line = toCCurve(from.ampLine);
        to->freq_line = toCCurve(from.freqLine);
      });
  record->vibrato_percent_info = toCOptional<brisk_cantiva_vibrato_percent_info>(
      note.vibratoPercentInfo,
      [](const CvVibratoPercentInfo& from, brisk_cantiva_vibrato_percent_info* to) {
        to->start_percent = from.startPercent;
        to->end_percent = from.endPercent;
      });
  record->start_pos = note.startPos;
  record->width_pos = note.widthPos;
  record->key_index = note.keyIndex;
  putText(note.lyric, &record->lyric, &record->lyric_length);
  putText(note.pronouncing, &record->pronouncing, &record->pronouncing_length);
  record->head_tag = note.headTag;
  return record;
}

CvNote fromCNote(const brisk_cantiva_note& record) {
  CvNote note;
  note.overlapped = record.overlapped;
  note.notePhoneInfo = fromCOptional<CvNotePhoneInfo>(
      record.note_phone_info, [](const brisk_cantiva_phone_info& from, CvNotePhoneInfo* to) {
        to->headPhoneTimeInSec = from.head_phone_time_in_sec;
        to->midPartOverTailPartRatio = from.mid_part_over_tail_part_ratio;
      });
  note.vibratoPercent = record.vibrato_percent;
  note.vibrato = fromCOptional<CvVibratoStyle>(
      record.vibrato, [](const brisk_cantiva_vibrato_style& from, CvVibratoStyle* to) {
        to->isAntiPhase = from.is_anti_phase;
        to->ampLine = fromCCurve(from.amp_line);
        to->freqLine = fromCCurve(from.freq_line);
      });
  note.vibratoPercentInfo = fromCOptional<CvVibratoPercentInfo>(
      record.vibrato_percent_info,
      [](const brisk_cantiva_vibrato_percent_info& from, CvVibratoPercentInfo* to) {
        to->startPercent = from.start_percent;
        to->endPercent = from.end_percent;
      });
  note.startPos = record.start_pos;
  note.widthPos = record.width_pos;
  note.keyIndex = record.key_index;
  note.lyric = takeText(record.lyric, record.lyric_length);
  note.pronouncing = takeText(record.pronouncing, record.pronouncing_length);
  note.headTag = record.head_tag;
  return note;
}

// Takes void* to serve as the callback of freeChain. The vibrato is the only optional part with
// chains below it, so these go before the record that points to them. The other pointers may be
// null, which free ignores.
void freeCNote(void* data) {
  auto* note = static_cast<brisk_cantiva_note*>(data);
  std::free(note->note_phone_info);
  if (note->vibrato != nullptr) {
    freePlainChain(note->vibrato->amp_line);
    freePlainChain(note->vibrato->freq_line);
    std::free(note->vibrato);
  }
  std::free(note->vibrato_percent_info);
  std::free(note->lyric);
  std::free(note->pronouncing);
  std::free(note);
}

// The type is passed in because it also says which record surrounds this header: 0 for a singing
// track, 1 for an instrument track. fromCTrack and freeCTrack choose their cast by it alone.
void putTrackHeader(const CvITrack& from, int32_t type, brisk_cantiva_track* to) {
  to->volume = from.volume;
  to->pan = from.pan;
  putText(from.name, &to->name, &to->name_length);
  to->mute = from.mute;
  to->solo = from.solo;
  to->type = type;
}

// The type is left out, since the class of the target already fixes what type() returns.
void takeTrackHeader(const brisk_cantiva_track& from, CvITrack* to) {
  to->volume = from.volume;
  to->pan = from.pan;
  to->name = takeText(from.name, from.name_length);
  to->mute = from.mute;
  to->solo = from.solo;
}

brisk_cantiva_track* toCSingingTrack(const CvSingingTrack& track) {
  auto* record = allocZeroed<brisk_cantiva_singing_track>();
  putTrackHeader(track, 0, &record->track);
  putText(track.aiSingerId, &record->ai_singer_id, &record->ai_singer_id_length);
  ChainBuilder notes(&record->note_list);
  for (const CvNote& note : track.noteList) notes.append(toCNote(note));
  record->need_refresh_base_metadata_flag = track.needRefreshBaseMetadataFlag;
  record->edited_pitch_line = toCCurve(track.editedPitchLine);
  record->edited_volume_line = toCCurve(track.editedVolumeLine);
  record->edited_breath_line = toCCurve(track.editedBreathLine);
  record->edited_gender_line = toCCurve(track.editedGenderLine);
  record->edited_power_line = toCCurve(track.editedPowerLine);
  record->reverb_preset = track.reverbPreset;
  return &record->track;
}

brisk_cantiva_track* toCInstrumentTrack(const CvInstrumentTrack& track) {
  auto* record = allocZeroed<brisk_cantiva_instrument_track>();
  putTrackHeader(track, 1, &record->track);
  record->sample_rate = track.sampleRate;
  record->sample_count = track.sampleCount;
  record->channel_count = track.channelCount;
  record->offset_in_pos = track.offsetInPos;
  putText(track.instrumentFilePath, &record->instrument_file_path,
          &record->instrument_file_path_length);
  return &record->track;
}

// Any type other than 0 is read as an instrument track, so the type field has to match the record
// the header sits in. The casts from header to full record work only while track is the first
// member of both records.
QSharedPointer<CvITrack> fromCTrack(const brisk_cantiva_track& header) {
  if (header.type == 0) {
    const auto& record = reinterpret_cast<const brisk_cantiva_singing_track&>(header);
    auto track = QSharedPointer<CvSingingTrack>::create();
    takeTrackHeader(header, track.data());
    track->aiSingerId = takeText(record.ai_singer_id, record.ai_singer_id_length);
    forEachNode(record.note_list, [&](const void* data) {
      track->noteList.append(fromCNote(*static_cast<const brisk_cantiva_note*>(data)));
    });
    track->needRefreshBaseMetadataFlag = record.need_refresh_base_metadata_flag;
    track->editedPitchLine = fromCCurve(record.edited_pitch_line);
    track->editedVolumeLine = fromCCurve(record.edited_volume_line);
    track->editedBreathLine = fromCCurve(record.edited_breath_line);
    track->editedGenderLine = fromCCurve(record.edited_gender_line);
    track->editedPowerLine = fromCCurve(record.edited_power_line);
    track->reverbPreset = record.reverb_preset;
    return track;
  }
  const auto& record = reinterpret_cast<const brisk_cantiva_instrument_track&>(header);
  auto track = QSharedPointer<CvInstrumentTrack>::create();
  takeTrackHeader(header, track.data());
  track->sampleRate = record.sample_rate;
  track->sampleCount = record.sample_count;
  track->channelCount = record.channel_count;
  track->offsetInPos = record.offset_in_pos;
  track->instrumentFilePath =
      takeText(record.instrument_file_path, record.instrument_file_path_length);
  return track;
}

// Has to pick the record by the same rule as fromCTrack, because the two records own different
// pointers.
void freeCTrack(void* data) {
  auto* header = static_cast<brisk_cantiva_track*>(data);
  if (header->type == 0) {
    auto* record = reinterpret_cast<brisk_cantiva_singing_track*>(header);
    freeChain(record->note_list, freeCNote);
    freePlainChain(record->edited_pitch_line);
    freePlainChain(record->edited_volume_line);
    freePlainChain(record->edited_breath_line);
    freePlainChain(record->edited_gender_line);
    freePlainChain(record->edited_power_line);
    std::free(record->ai_singer_id);
  } else {
    std::free(reinterpret_cast<brisk_cantiva_instrument_track*>(header)->instrument_file_path);
  }
  std::free(header->name);
  // The header sits at the start of its record, so this address is the one calloc returned and the
  // whole record goes with it. The name is freed first because its pointer lives in the header.
  std::free(header);
}

}  // namespace

brisk_cantiva_model* toCModel(const CvAppModel& model) {
  auto* record = allocZeroed<brisk_cantiva_model>();
  putText(model.projectFilePath, &record->project_file_path, &record->project_file_path_length);
  ChainBuilder tempos(&record->tempo_list);
  for (const CvSongTempo& tempo : model.tempoList) {
    auto* element = allocZeroed<brisk_cantiva_tempo>();
    element->overlapped = tempo.overlapped;
    element->pos = tempo.pos;
    element->tempo = tempo.tempo;
    tempos.append(element);
  }
  ChainBuilder beats(&record->beat_list);
  for (const CvSongBeat& beat : model.beatList) {
    auto* element = allocZeroed<brisk_cantiva_beat>();
    element->overlapped = beat.overlapped;
    element->bar_index = beat.barIndex;
    element->x = beat.x;
    element->y = beat.y;
    beats.append(element);
  }
  ChainBuilder tracks(&record->track_list);
  for (const QSharedPointer<CvITrack>& track : model.trackList) {
    // Null entries are dropped, so track_list can be shorter than trackList and later tracks move
    // up.
    if (track.isNull()) continue;
    // type() returns 0 for CvSingingTrack and 1 for CvInstrumentTrack, which is what the unchecked
    // casts below rely on.
    if (track->type() == 0) {
      tracks.append(toCSingingTrack(static_cast<const CvSingingTrack&>(*track)));
    } else {
      tracks.append(toCInstrumentTrack(static_cast<const CvInstrumentTrack&>(*track)));
    }
  }
  record->quantize = model.quantize;
  record->is_triplet = model.isTriplet;
  record->is_numerial_key_name = model.isNumerialKeyName;
  record->first_numerial_key_name_at_index = model.firstNumerialKeyNameAtIndex;
  return record;
}

CvAppModel fromCModel(const brisk_cantiva_model& record) {
  CvAppModel model;
  model.projectFilePath = takeText(record.project_file_path, record.project_file_path_length);
  forEachNode(record.tempo_list, [&](const void* data) {
    const auto* element = static_cast<const brisk_cantiva_tempo*>(data);
    model.tempoList.append({static_cast<bool>(element->overlapped), element->pos, element->tempo});
  });
  forEachNode(record.beat_list, [&](const void* data) {
    const auto* element = static_cast<const brisk_cantiva_beat*>(data);
    model.beatList.append(
        {static_cast<bool>(element->overlapped), element->bar_index, element->x, element->y});
  });
  forEachNode(record.track_list, [&](const void* data) {
    model.trackList.append(fromCTrack(*static_cast<const brisk_cantiva_track*>(data)));
  });
  model.quantize = record.quantize;
  model.isTriplet = record.is_triplet;
  model.isNumerialKeyName = record.is_numerial_key_name;
  model.firstNumerialKeyNameAtIndex = record.first_numerial_key_name_at_index;
  return model;
}

// Children go before the record that points to them. The chain functions accept null heads, so a
// model without tempos, beats or tracks needs no special case. Each block in the tree has to come
// from malloc or calloc.
void freeCModel(brisk_cantiva_model* model) {
  if (model == nullptr) return;
  std::free(model->project_file_path);
  freePlainChain(model->tempo_list);
  freePlainChain(model->beat_list);
  freeChain(model->track_list, freeCTrack);
  std::free(model);
}

}  // namespace Brisk
