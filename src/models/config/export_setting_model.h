#pragma once

#include <QDateTime>
#include <QString>

namespace cantiva {

// The state of the audio export dialog: names, the dialog's choice indexes and the export
// counters of the session. Copyable; no lock of its own (AppConfigCenter guards the shared
// instance's counters and start time).
class ExportSettingModel {
 public:
  const QString& getFileName() const { return file_name_; }
  void setFileName(const QString& name) { file_name_ = name; }
  const QString& getSavePath() const { return save_path_; }
  void setSavePath(const QString& path) { save_path_ = path; }
  // Range: 0 the whole song, 1 the loop region.
  int getCb1() const { return cb1_; }
  void setCb1(int value) { cb1_ = value; }
  // Tracks: 0 one merged file, 1 one file per track.
  int getCb2() const { return cb2_; }
  void setCb2(int value) { cb2_ = value; }
  // Channels: 0 mono, 1 stereo.
  int getCb3() const { return cb3_; }
  void setCb3(int value) { cb3_ = value; }
  // Index in the format table, in the chosen format's options, in the sample-rate table.
  int getCbox1() const { return cbox1_; }
  void setCbox1(int value) { cbox1_ = value; }
  int getCbox2() const { return cbox2_; }
  void setCbox2(int value) { cbox2_ = value; }
  int getCbox3() const { return cbox3_; }
  void setCbox3(int value) { cbox3_ = value; }

  // An export that had to wait for synthesis: counted, and its attempt starts now.
  void IncreaseExportNum();
  int getExportNum() const { return export_num_; }
  void IncreaseExportFailNum() { ++export_fail_num_; }
  int getExportFailNum() const { return export_fail_num_; }
  const QDateTime& getStartRenderTime() const { return render_start_time_; }
  void setStartRenderTime(const QDateTime& time) { render_start_time_ = time; }
  // Seconds since the start time with two decimals ("12.34").
  QString get_render_duration() const;
  // Both counters back to 0; the start time stays.
  void ClearExportInfo();

  bool operator==(const ExportSettingModel&) const = default;

 private:
  QString file_name_;
  QString save_path_;
  int cb1_ = 0;
  int cb2_ = 0;
  int cb3_ = 0;
  int cbox1_ = 0;
  int cbox2_ = 0;
  int cbox3_ = 0;
  int export_num_ = 0;
  int export_fail_num_ = 0;
  QDateTime render_start_time_;
};

}  // namespace cantiva
