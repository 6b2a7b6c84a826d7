#pragma once

#include <QDateTime>
#include <QString>

namespace cantiva {

// The state of the audio export dialog: names, the dialog's choice indexes and the export
// counters of the session. Copyable.
class ExportSettingModel {
 public:
  const QString& fileName() const { return file_name_; }
  void setFileName(const QString& name) { file_name_ = name; }
  const QString& savePath() const { return save_path_; }
  void setSavePath(const QString& path) { save_path_ = path; }
  // Range, merged or split tracks, channels.
  int cb1() const { return cb1_; }
  void set_cb1(int value) { cb1_ = value; }
  int cb2() const { return cb2_; }
  void set_cb2(int value) { cb2_ = value; }
  int cb3() const { return cb3_; }
  void set_cb3(int value) { cb3_ = value; }
  // Index in the bit-rate list, in the format's options, in the sample-rate list.
  int cbox1() const { return cbox1_; }
  void set_cbox1(int value) { cbox1_ = value; }
  int cbox2() const { return cbox2_; }
  void set_cbox2(int value) { cbox2_ = value; }
  int cbox3() const { return cbox3_; }
  void set_cbox3(int value) { cbox3_ = value; }
  int exportNum() const { return export_num_; }
  void IncreaseExportNum() { ++export_num_; }
  int exportFailNum() const { return export_fail_num_; }
  void IncreaseExportFailNum() { ++export_fail_num_; }
  const QDateTime& renderStartTime() const { return render_start_time_; }
  void setRenderStartTime(const QDateTime& time) { render_start_time_ = time; }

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
