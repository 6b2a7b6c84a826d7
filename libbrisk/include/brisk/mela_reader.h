// Maps the decoded object graph of a legacy project stream onto the legacy model.
#pragma once

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/cv_app_model.h"
#include "brisk/nrbf_registry.h"

namespace Brisk {

// Strict about types, lenient about absence: an absent or null member reads as empty or zero,
// a member of the wrong kind stops the load with one message on Qt's debug channel.
class BRISK_EXPORT MelaReader {
 public:
  using Members = NrbfRegistry::Members;
  using ObjectList = QList<QSharedPointer<AbstractObject>>;

  explicit MelaReader(const NrbfRegistry& registry);
  ~MelaReader();

  // Fills model from the registry; on failure model keeps its defaults. Called once.
  bool load();

  CvAppModel model;
  NrbfRegistry registry;

 private:
  struct Member;

  bool readSerialObjectList(const Members& members, const QString& memberName,
                            const QString& displayName, ObjectList& list);
  bool readBeat(const Members& members, CvSongBeat& beat);
  bool readTempo(const Members& members, CvSongTempo& tempo);
  bool readITrack(const Members& members, CvITrack& track);
  bool readSingingTrack(const Members& members, CvSingingTrack& track);
  bool readInstrumentTrack(const Members& members, CvInstrumentTrack& track);
  bool readTracks(const Members& root, QList<QSharedPointer<CvITrack>>& tracks);
  bool readEnum(const Members& members, const QString& memberName, int& value);
  bool readLineParam(const Members& members, CvLineParam& curve);
  bool readCurve(const Members& members, const QString& memberName,
                 QSharedPointer<CvLineParam>& curve);
  bool readNote(const Members& members, CvNote& note);
  bool readVibrato(const Members& members, CvVibratoStyle& vibrato);

  // Reads each non-null element of a serial list through readElement, appending to out.
  template <typename T, typename ReadElement>
  bool readSerialList(const Members& members, const QString& memberName, const QString& displayName,
                      QList<T>& out, ReadElement readElement);

  bool readValue(const Members& members, const Member& member, bool& out);
  bool readValue(const Members& members, const Member& member, int& out);
  bool readValue(const Members& members, const Member& member, float& out);
  bool readValue(const Members& members, const Member& member, double& out);
  bool readValue(const Members& members, const Member& member, QString& out);
  bool readObject(const Members& members, const Member& member, QSharedPointer<MappingObject>& out);
};

}  // namespace Brisk
