#pragma once

#include <QString>

namespace cantiva {

// One MIDI track offered for import: its name, its note count as text and whether the user
// keeps it checked (true at first). Shared between the import dialog's row and its caller,
// which reads the checked state after confirmation.
class SimpleMidiTrack {
 public:
  SimpleMidiTrack(QString name, QString note_count)
      : name_(std::move(name)), count_(std::move(note_count)) {}

  bool isCheck() const { return checked_; }
  void setIsCheck(bool checked) { checked_ = checked; }
  const QString& getTrackName() const { return name_; }
  const QString& getTrackCount() const { return count_; }

 private:
  QString name_;
  QString count_;
  bool checked_ = true;
};

}  // namespace cantiva
