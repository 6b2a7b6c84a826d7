#pragma once

#include <QString>
#include <memory>

namespace cantiva {

class AudioPattern;

// One background cloud task as the main window describes it: the kind ("wav2midi" is vocal to
// MIDI, anything else separation), the source audio, where separation results go and how they
// are named, whether vocal to MIDI also brings the pitch line, the source's duration and the
// audio pattern the source came from. A plain value held by shared pointer.
class TaskModel {
 public:
  TaskModel(const QString& task, const QString& path, const QString& save_path,
            const QString& format, const QString& file_name, bool add_pitch,
            const std::shared_ptr<const AudioPattern>& audio_pattern)
      : task_(task),
        path_(path),
        save_path_(save_path),
        format_(format),
        file_name_(file_name),
        add_pitch_(add_pitch),
        audio_pattern_(audio_pattern) {}

  const QString& getTask() const { return task_; }
  void setTask(const QString& task) { task_ = task; }
  const QString& getPath() const { return path_; }
  void setPath(const QString& path) { path_ = path; }
  const QString& getSavePath() const { return save_path_; }
  void setSavePath(const QString& path) { save_path_ = path; }
  const QString& getFormat() const { return format_; }
  void setFormat(const QString& format) { format_ = format; }
  const QString& getFileName() const { return file_name_; }
  void setFileName(const QString& name) { file_name_ = name; }
  bool isAddPitch() const { return add_pitch_; }
  void setIsAddPitch(bool add_pitch) { add_pitch_ = add_pitch; }
  const std::shared_ptr<const AudioPattern>& getAudioPattern() const { return audio_pattern_; }
  void setAudioPattern(const std::shared_ptr<const AudioPattern>& pattern) {
    audio_pattern_ = pattern;
  }
  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }

 private:
  QString task_;
  QString path_;
  QString save_path_;
  QString format_;
  QString file_name_;
  bool add_pitch_ = false;
  float duration_ = 0.0f;
  std::shared_ptr<const AudioPattern> audio_pattern_;
};

}  // namespace cantiva
