/*
 * Holds the data of one library entry as plain values, each with a getter and a setter. A new
 * record has empty strings, an empty list and zeros, so a zero can mean either a real zero or a
 * value that was never set. The setters neither check their input nor adjust related fields, so
 * whoever fills a record must keep tempo, beat, bars and duration consistent.
 */
#pragma once

#include <QList>
#include <QString>

namespace cantiva {

// One downloadable accompaniment or rhythm pattern of the material library.
class MaterialData {
 public:
  const QString& getType() const { return type_; }
  void setType(const QString& type) { type_ = type; }
  const QString& getTitle() const { return title_; }
  void setTitle(const QString& title) { title_ = title; }
  const QString& getStyle() const { return style_; }
  void setStyle(const QString& style) { style_ = style; }
  // A float, so fractional tempos are kept; 92.5 is exact but 92.3 is rounded, so compare with a
  // tolerance.
  float getBpm() const { return bpm_; }
  void setBpm(float bpm) { bpm_ = bpm; }
  int getBeatX() const { return beat_x_; }
  void setBeatX(int beat_x) { beat_x_ = beat_x; }
  int getBeatY() const { return beat_y_; }
  void setBeatY(int beat_y) { beat_y_ = beat_y; }
  const QString& getTone() const { return tone_; }
  void setTone(const QString& tone) { tone_ = tone; }
  const QString& getAuthor() const { return author_; }
  void setAuthor(const QString& author) { author_ = author; }
  const QString& getUrl() const { return url_; }
  void setUrl(const QString& url) { url_ = url; }
  const QString& getSampleUrl() const { return sample_url_; }
  void setSampleUrl(const QString& url) { sample_url_ = url; }
  float getDuration() const { return duration_; }
  // Takes seconds, fractions included.
  void setDuration(float seconds) { duration_ = seconds; }
  int getBars() const { return bars_; }
  void setBars(int bars) { bars_ = bars; }
  // The reference is valid only while the record lives; copy the list to keep it longer.
  const QList<int>& getSegments() const { return segments_; }
  void setSegments(const QList<int>& segments) { segments_ = segments; }
  const QString& getMd5() const { return md5_; }
  void setMd5(const QString& md5) { md5_ = md5; }
  const QString& getSampleMd5() const { return sample_md5_; }
  void setSampleMd5(const QString& md5) { sample_md5_ = md5; }
  int getFileLen() const { return file_len_; }
  // Takes bytes in an int, which ends at 2147483647, just under 2 GiB.
  void setFileLen(int bytes) { file_len_ = bytes; }

 private:
  QString type_;
  QString title_;
  QString style_;
  float bpm_ = 0.0F;
  int beat_x_ = 0;
  int beat_y_ = 0;
  QString tone_;
  QString author_;
  QString url_;
  QString sample_url_;
  float duration_ = 0.0F;
  int bars_ = 0;
  QList<int> segments_;
  QString md5_;
  QString sample_md5_;
  int file_len_ = 0;
};

}  // namespace cantiva
