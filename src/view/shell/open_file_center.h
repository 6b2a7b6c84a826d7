#pragma once

#include <QFile>
#include <QObject>
#include <QString>

namespace cantiva {

// A marker file, "temp_open_file" in the log folder, that hands the path of a project to be
// opened from one party to another: one writes it, the other checks for it, reads it and
// deletes it. The content is the path in UTF-8, nothing else.
//
// The file stays open after a write or a read until it is deleted or the object goes; a
// further write or read on the same object starts afresh (a write replaces the content, a
// read reads it whole).
class OpenFileCenter : public QObject {
  Q_OBJECT

 public:
  static constexpr char kMarkerName[] = "temp_open_file";

  // Names the marker; creates nothing.
  explicit OpenFileCenter(QObject* parent = nullptr);
  ~OpenFileCenter() override;

  void WriteOpenFile(const QString& path);
  bool OpenFileIsExist() const;
  // The whole content; empty when there is no marker.
  QString OpenFileContent();
  // Removes the marker when there is one.
  void DeleteOpenFile();

 private:
  // Opens the marker afresh in |mode|; false (with a warning) when it cannot be opened.
  bool Reopen(QIODevice::OpenMode mode);

  QFile marker_;
};

}  // namespace cantiva
