/*
 * Copies a decoded object graph into a CvAppModel, walking down from the root object. One template
 * does the walk for both graph forms, and a view answers its questions about objects, members and
 * list elements. load reads the root's own values, then the beats, the tempos and the tracks, and
 * a singing track goes on to its curves and notes. Each step returns a bool, and the first false
 * travels up through the && chains and early returns to load, which hands over the result only
 * when all steps succeeded.
 */
#include "mela_mapping.h"

#include <QDebug>

#include "flat_view.h"
#include "input.h"
#include "mela_keys.h"
#include "registry_view.h"

namespace Brisk {

namespace {

using K = MelaKey;

bool cannotBeNull(const QString& what) {
  qDebug().noquote() << QStringLiteral("Mela: \"%1\" cannot be null").arg(what);
  return false;
}

bool lineParamFailed() {
  qDebug().noquote() << QStringLiteral("Mela: LineParam deserialize failed");
  return false;
}

// The one reading of the legacy classes, over any view of the graph (see RegistryView).
template <typename View>
class Mapping {
 public:
  // Keeps a reference, so the view must outlive the mapping; readLegacyModel holds both on its
  // stack for one call.
  explicit Mapping(const View& view) : view_(view) {}

  bool load(CvAppModel& model) {
    const Object root = view_.root();
    if (View::isNull(root)) return cannotBeNull(QStringLiteral("AppModel"));
    CvAppModel scratch;
    const bool ok =
        read(root, K::ProjectFilePath, scratch.projectFilePath) &&
        read(root, K::Quantize, scratch.quantize) && read(root, K::IsTriplet, scratch.isTriplet) &&
        read(root, K::IsNumerialKeyName, scratch.isNumerialKeyName) &&
        read(root, K::FirstNumerialKeyNameAtIndex, scratch.firstNumerialKeyNameAtIndex) &&
        readSerialList(root, K::BeatList, QStringLiteral("List<SongBeat>"), scratch.beatList,
                       [this](const Object& o, CvSongBeat& beat) { return readBeat(o, beat); }) &&
        readSerialList(
            root, K::TempoList, QStringLiteral("List<SongTempo>"), scratch.tempoList,
            [this](const Object& o, CvSongTempo& tempo) { return readTempo(o, tempo); }) &&
        readTracks(root, scratch.trackList);
    if (!ok) return false;
    model = std::move(scratch);
    return true;
  }

 private:
  using Object = typename View::Object;
  using List = typename View::List;

  // The view's answer comes first: notFound runs only when the view refuses the member, and its
  // result then becomes the result of the read.
  template <typename T>
  bool read(const Object& object, K::Id id, T& out) {
    const MelaKey& key = MelaKey::of(id);
    return view_.read(object, key, out) || key.notFound();
  }

  // Success does not mean that out holds an object. Callers test View::isNull next and decide for
  // themselves whether null is an empty value or an error.
  bool readObject(const Object& object, K::Id id, Object& out) {
    const MelaKey& key = MelaKey::of(id);
    return view_.readObject(object, key, out) || key.notFound();
  }

  bool readItems(const Object& object, List& list) {
    const MelaKey& items = MelaKey::of(K::Items);
    return view_.readObjectList(object, items, list) || items.notFound();
  }

  // Reads each non-null element of a serial list through readElement, appending to out.
  template <typename T, typename ReadElement>
  bool readSerialList(const Object& object, K::Id id, const QString& displayName, QList<T>& out,
                      ReadElement readElement) {
    // Three hops lead to the elements: the list member, its Buf object, and the Items array in
    // that. A null list member counts as an empty list, but once the list exists its buffer must
    // too.
    Object wrapper{};
    if (!readObject(object, id, wrapper)) return false;
    if (View::isNull(wrapper)) return true;
    Object buffer{};
    if (!readObject(wrapper, K::Buf, buffer)) return false;
    if (View::isNull(buffer)) return cannotBeNull(displayName);
    List list;
    if (!readItems(buffer, list)) return false;
    // This is the length of the array, which can exceed the number of entries. With length 4 and
    // three tempos, index 3 is skipped and out gets three values.
    const qsizetype count = view_.size(list);
    for (qsizetype index = 0; index < count; ++index) {
      Object instance{};
      if (!view_.element(list, index, instance)) continue;  // unused capacity of the array
      // A slot that is filled but leads to null is not spare capacity, so it ends the load.
      if (View::isNull(instance)) return MelaKey::of(K::Items).notFound();
      T value;
      if (!readElement(instance, value)) return false;
      out.append(std::move(value));
    }
    return true;
  }

  bool readTempo(const Object& object, CvSongTempo& tempo) {
    return read(object, K::Overlaped, tempo.overlapped) && read(object, K::Pos, tempo.pos) &&
           read(object, K::Tempo, tempo.tempo);
  }

  bool readBeat(const Object& object, CvSongBeat& beat) {
    Object size{};
    if (!read(object, K::Overlaped, beat.overlapped) || !read(object, K::BarIndex, beat.barIndex) ||
        !readObject(object, K::BeatSize, size)) {
      return false;
    }
    // Without a size object, x and y keep the values that the beat was created with.
    if (View::isNull(size)) return true;
    return read(size, K::X, beat.x) && read(size, K::Y, beat.y);
  }

  // The track list differs from the serial lists: its Items array sits directly in the list object
  // with no Buf between, and a null list is an error. The element's class name decides which track
  // type is created.
  bool readTracks(const Object& root, QList<QSharedPointer<CvITrack>>& tracks) {
    Object trackList{};
    if (!readObject(root, K::TrackList, trackList)) return false;
    if (View::isNull(trackList)) return cannotBeNull(QStringLiteral("List<ITrack>"));
    List items;
    if (!readItems(trackList, items)) return false;
    const qsizetype count = view_.size(items);
    for (qsizetype index = 0; index < count; ++index) {
      Object instance{};
      if (!view_.element(items, index, instance)) continue;
      // A null element gets an empty class name, which matches neither test below and so ends in
      // the error branch.
      const QString className = View::isNull(instance) ? QString() : view_.className(instance);
      // A substring test accepts names with a namespace, so Vocalune.Model.SingingTrack matches.
      if (className.contains(QLatin1String("SingingTrack"), Qt::CaseInsensitive)) {
        auto track = QSharedPointer<CvSingingTrack>::create();
        if (!readSingingTrack(instance, *track)) return false;
        tracks.append(track);
      } else if (className.contains(QLatin1String("InstrumentTrack"), Qt::CaseInsensitive)) {
        auto track = QSharedPointer<CvInstrumentTrack>::create();
        if (!readInstrumentTrack(instance, *track)) return false;
        tracks.append(track);
      } else {
        qDebug().noquote() << QStringLiteral("Mela: \"%1\" class name not correct").arg("ITrack");
        return false;
      }
    }
    return true;
  }

  bool readITrack(const Object& object, CvITrack& track) {
    return read(object, K::Volume, track.volume) && read(object, K::Pan, track.pan) &&
           read(object, K::Name, track.name) && read(object, K::Mute, track.mute) &&
           read(object, K::Solo, track.solo);
  }

  bool readSingingTrack(const Object& object, CvSingingTrack& track) {
    // readEnum leaves this untouched when the member is null, so a track without a preset ends up
    // with -1; the range test below lets that through along with 0 to 18.
    int reverbPreset = -1;
    if (!readITrack(object, track) || !read(object, K::AISingerId, track.aiSingerId) ||
        !read(object, K::NeedRefreshBaseMetadataFlag, track.needRefreshBaseMetadataFlag) ||
        !readEnum(object, K::ReverbPreset, reverbPreset)) {
      return false;
    }
    if (reverbPreset < -1 || reverbPreset > 18) {
      qDebug().noquote() << QStringLiteral("MEla: Invalid ReverbPreset value %1").arg(reverbPreset);
      return false;
    }
    track.reverbPreset = reverbPreset;
    return readCurve(object, K::EditedBreathLine, track.editedBreathLine) &&
           readCurve(object, K::EditedGenderLine, track.editedGenderLine) &&
           readCurve(object, K::EditedPitchLine, track.editedPitchLine) &&
           readCurve(object, K::EditedVolumeLine, track.editedVolumeLine) &&
           readCurve(object, K::EditedPowerLine, track.editedPowerLine) &&
           readSerialList(object, K::NoteList, QStringLiteral("List<Note>"), track.noteList,
                          [this](const Object& o, CvNote& note) { return readNote(o, note); });
  }

  bool readInstrumentTrack(const Object& object, CvInstrumentTrack& track) {
    return readITrack(object, track) && read(object, K::SampleRate, track.sampleRate) &&
           read(object, K::SampleCount, track.sampleCount) &&
           read(object, K::ChannelCount, track.channelCount) &&
           read(object, K::OffsetInPos, track.offsetInPos) &&
           read(object, K::InstrumentFilePath, track.instrumentFilePath);
  }

  // An enum is stored as an object that holds its number, so it takes two reads. A null object
  // leaves value alone, which makes the caller's initial value the default: -1 for the reverb
  // preset, 0 for the head tag.
  bool readEnum(const Object& object, K::Id id, int& value) {
    Object boxed{};
    if (!readObject(object, id, boxed)) return false;
    if (View::isNull(boxed)) return true;
    return read(boxed, K::EnumValue, value);
  }

  // A null member leaves the pointer null, while a line object without points gives an empty
  // curve. MelaWriter keeps the two apart, writing a null member only for a null pointer.
  bool readCurve(const Object& object, K::Id id, QSharedPointer<CvLineParam>& curve) {
    Object line{};
    if (!readObject(object, id, line)) return false;
    if (View::isNull(line)) return true;
    curve = QSharedPointer<CvLineParam>::create();
    return readLineParam(line, *curve);
  }

  // A point count, then the points as Int32 pairs, little-endian; padding may follow.
  bool readLineParam(const Object& object, CvLineParam& curve) {
    typename View::Bytes bytes;
    const MelaKey& key = MelaKey::of(K::LineParam);
    if (!view_.readBytes(object, key, bytes)) return key.notFound();
    if (bytes.isEmpty()) return true;
    SpanInput in(bytes.data(), bytes.size());
    qint32 count = 0;
    if (!in.read(count)) return lineParamFailed();
    // The count is not used to size anything up front; each point needs 8 bytes, and the read that
    // runs out fails the load. A count of 2 needs 4 + 2 * 8 = 20 bytes, so 16 bytes fail at the
    // second point's value. A count of zero or less adds no points.
    for (qint32 i = 0; i < count; ++i) {
      CvLineParamPoint point;
      if (!in.read(point.pos) || !in.read(point.value)) return lineParamFailed();
      curve.push_back(point);
    }
    return true;
  }

  bool readNote(const Object& object, CvNote& note) {
    if (!read(object, K::StartPos, note.startPos) || !read(object, K::WidthPos, note.widthPos) ||
        !read(object, K::KeyIndex, note.keyIndex) || !read(object, K::Lyric, note.lyric) ||
        !read(object, K::Pronouncing, note.pronouncing) ||
        !read(object, K::Overlaped, note.overlapped) ||
        !read(object, K::VibratoPercent, note.vibratoPercent)) {
      return false;
    }
    int headTag = 0;
    if (!readEnum(object, K::HeadTag, headTag)) return false;
    if (headTag < 0 || headTag > 2) {
      qDebug().noquote() << QStringLiteral("MEla: Invalid NoteHeadTag value %1").arg(headTag);
      return false;
    }
    note.headTag = headTag;

    Object part{};
    if (!readObject(object, K::VibratoPercentInfo, part)) return false;
    if (!View::isNull(part)) {
      note.vibratoPercentInfo = QSharedPointer<CvVibratoPercentInfo>::create();
      if (!read(part, K::StartPercent, note.vibratoPercentInfo->startPercent) ||
          !read(part, K::EndPercent, note.vibratoPercentInfo->endPercent)) {
        return false;
      }
    }
    if (!readObject(object, K::NotePhoneInfo, part)) return false;
    if (!View::isNull(part)) {
      note.notePhoneInfo = QSharedPointer<CvNotePhoneInfo>::create();
      if (!read(part, K::HeadPhoneTimeInSec, note.notePhoneInfo->headPhoneTimeInSec) ||
          !read(part, K::MidPartOverTailPartRatio, note.notePhoneInfo->midPartOverTailPartRatio)) {
        return false;
      }
    }
    if (!readObject(object, K::Vibrato, part)) return false;
    if (View::isNull(part)) return true;
    note.vibrato = QSharedPointer<CvVibratoStyle>::create();
    return readVibrato(part, *note.vibrato);
  }

  bool readVibrato(const Object& object, CvVibratoStyle& vibrato) {
    return read(object, K::IsAntiPhase, vibrato.isAntiPhase) &&
           readCurve(object, K::AmpLine, vibrato.ampLine) &&
           readCurve(object, K::FreqLine, vibrato.freqLine);
  }

  const View& view_;
};

}  // namespace

// This overload and the next differ only in the view they wrap around the graph, so a change to
// the mapping reaches both.
bool readLegacyModel(const NrbfRegistry& registry, CvAppModel& model) {
  const RegistryView view(registry);
  return Mapping<RegistryView>(view).load(model);
}

bool readLegacyModel(const Flat::Graph& graph, CvAppModel& model) {
  const Flat::View view(graph);
  return Mapping<Flat::View>(view).load(model);
}

}  // namespace Brisk
