#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace cantiva::test {

// One include line that makes one folder depend on another.
struct FolderInclude {
  QString from;  // the including file's folder, relative to the root
  QString to;    // the included header's folder
  QString file;  // the including file, relative to the root
  int line = 0;
  QString text;  // the include line as written

  bool operator==(const FolderInclude&) const = default;
};

// Which folder includes which, read from the #include lines of every .h and .cpp below a
// root. Each folder that holds sources is one node (a folder and its subfolders are separate
// nodes); an include of "<prefix><folder>/<file>" is an edge to <folder>, kept with the first
// line that makes it, in path and line order.
class FolderIncludeGraph {
 public:
  // |prefix| is how the sources name the root in their include lines, such as "view/".
  static FolderIncludeGraph Read(const QString& root, const QString& prefix);

  const QStringList& folders() const { return folders_; }

  // One cycle as the include lines that make it, each starting in the folder the previous one
  // reached and the last one reaching the first one's folder; empty when there is none.
  QList<FolderInclude> FindCycle() const;

 private:
  bool Visit(const QString& folder, QMap<QString, int>& state, QList<FolderInclude>& path) const;

  QStringList folders_;
  // Folder -> included folder -> the first line that makes the edge.
  QMap<QString, QMap<QString, FolderInclude>> edges_;
};

// "a -> b -> a" and then each include line on a line of its own, as "file:line: text".
QString DescribeCycle(const QList<FolderInclude>& cycle);

}  // namespace cantiva::test
