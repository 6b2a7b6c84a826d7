/*
 * A plain record with no checks of its own: the resource provider fills it from one description
 * element and the project file found for it, then shares it by pointer.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace cantiva {

// One template work as the description lists it. Passed as std::shared_ptr<TemplateWorkInfo>.
class TemplateWorkInfo {
 public:
  // The reference getters stay valid only while the object lives and see later changes by the
  // setters.
  const QString& get_file_path() const { return file_path_; }
  void set_file_path(const QString& path) { file_path_ = path; }
  const QStringList& get_singers() const { return singers_; }
  void set_singers(const QStringList& singers) { singers_ = singers; }
  int get_duration() const { return duration_; }
  void set_duration(int seconds) { duration_ = seconds; }
  const QStringList& get_styles() const { return styles_; }
  void set_styles(const QStringList& styles) { styles_ = styles; }
  int get_sort() const { return sort_; }
  void set_sort(int sort) { sort_ = sort; }

 private:
  QString file_path_;
  QStringList singers_;
  int duration_ = 0;
  QStringList styles_;
  // Display position, lower first; 0 when the description gives no whole number.
  int sort_ = 0;
};

}  // namespace cantiva
