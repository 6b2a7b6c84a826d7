#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

#include "cantiva_model.pb.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"
#include "works/project/works_parse_error.h"

class QIODevice;

namespace cantiva {

// Opens and saves song files. Stateless: any instance, or a temporary, serves any number of
// calls on any thread. Every open returns a new song owned by the caller, or null with the
// reason in the caller's WorksParseError (when one is given); no exception leaves the class.
class ProjectFileManager {
 public:
  using LineParamNodes = google::protobuf::RepeatedPtrField<proto::LineParamNode>;

  ProjectFileManager() = default;

  // ---- Opening, chosen by the path's ending (case-sensitive) --------------------------
  // ".json" and ".txt": a score text; ".mela": a legacy project; anything else: a project
  // file of the current format.
  std::shared_ptr<Work> ParseWorkFile(const QString& path, WorksParseError* error) const;
  // A score text file (JSON).
  std::shared_ptr<Work> TyFiLe2Works(const QString& path, WorksParseError* error) const;
  // A legacy project file.
  std::shared_ptr<Work> ParseOldWorkFile(const QString& path, WorksParseError* error) const;

  // ---- Current project format ---------------------------------------------------------
  // Reads the file at |path|.
  std::shared_ptr<Work> ParseNewWorkFile(const QString& path, WorksParseError* error) const;
  // Builds the song from a parsed message; |path| is the file being opened: it becomes the
  // song's path and the folder where moved audio files are looked for. With an empty path
  // no audio track is built.
  std::shared_ptr<Work> ParseNewWorkFile(proto::AppModel model, WorksParseError* error,
                                         const QString& path) const;
  // Builds the song from the serialized message in |bytes|, with an empty path.
  std::shared_ptr<Work> ParseNewWorkFile(const std::string& bytes, WorksParseError* error) const;
  // Writes a node list back into curve |type| of |pattern|; an empty list changes nothing.
  // Nodes hold song ticks; between two valid nodes the values are interpolated linearly,
  // and a stretch that begins at a negative node stays unedited.
  void ApplyLineParamNodes(const LineParamNodes& nodes, const std::shared_ptr<SingPattern>& pattern,
                           CurveType type) const;
  // Builds the song from a parsed message, as ParseNewWorkFile does.
  std::shared_ptr<Work> BuildWork(const proto::AppModel& model, WorksParseError* error,
                                  const QString& path) const;
  // Brings a song read from an older format version to the current meaning.
  void HandleVersionDiff(const std::shared_ptr<Work>& work) const;

  // ---- Legacy project -----------------------------------------------------------------
  // The song of a legacy project file's bytes. Sets 0 when they give a song, and the format
  // error (kProtoParseFailed) when they cannot be decoded or hold what no song can.
  std::shared_ptr<Work> Parse(const QByteArray& bytes, WorksParseError* error) const;

  // ---- Score text ---------------------------------------------------------------------
  // A new song with one singing track and one pattern holding the score's notes.
  std::shared_ptr<Work> ParseScore(const QByteArray& bytes, WorksParseError* error) const;
  std::shared_ptr<Work> ParseScoreFromString(const std::string& text, WorksParseError* error) const;

  // ---- Saving -------------------------------------------------------------------------
  // Writes the song to |path|. The previous file there is replaced only once the new one
  // is complete, so a failed save leaves it as it was. False when the file could not be
  // written completely.
  bool WriteWorkFile(const std::shared_ptr<const Work>& work, const QString& path) const;
  // The bytes WriteWorkFile writes for the song saved at |path|: exactly the serialised model
  // CreateWorkModel fills, written without building a message per curve node.
  std::string WorkFileBytes(const std::shared_ptr<const Work>& work, const QString& path) const;
  // Writes the same bytes to |device| as they are made, so that a long song's file is never held
  // whole in memory; false when the song is too large to save or |device| refuses a write.
  bool WriteWorkFileBytes(const std::shared_ptr<const Work>& work, const QString& path,
                          QIODevice& device) const;
  // Fills the empty |model| from the song; |path| (UTF-8) is stored as the saved path.
  void CreateWorkModel(const std::shared_ptr<const Work>& work, const std::string& path,
                       proto::AppModel* model) const;

  // ---- Helpers ------------------------------------------------------------------------
  // True for a tempo outside 30 to 400 beats per minute (both ends are valid).
  static bool CheckBpmInvalid(float bpm);
  // Adds an audio track playing the file at |path| from tick 0; false (and the song
  // unchanged) when there is no such file or the audio engine cannot decode it.
  bool AddAudioTrack(const std::shared_ptr<Work>& work, const QString& path) const;
};

}  // namespace cantiva
