/*
 * Builds a graph of folders from the include lines of a source tree and searches it for a cycle.
 * Read() collects the nodes and edges, FindCycle() walks them depth first through Visit(), and
 * DescribeCycle() turns the found edges into text. Files and folders are sorted, so the same tree
 * gives the same answer.
 */
#include "folder_include_graph.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace cantiva::test {

namespace {

// A folder not yet visited has no entry, and QMap::value() then gives 0, so neither state may be
// 0.
enum VisitState { kOnPath = 1, kDone = 2 };

QString FolderOf(const QString& relative_path) {
  const QString folder = QFileInfo(relative_path).path();
  return folder == QLatin1String(".") ? QString() : folder;
}

}  // namespace

FolderIncludeGraph FolderIncludeGraph::Read(const QString& root, const QString& prefix) {
  // Anchored at the line start, so an include after "//" or inside a string does not match. The
  // prefix is escaped to be taken literally.
  const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*["<]%1([^">]+)[">])")
                                       .arg(QRegularExpression::escape(prefix)));
  const QDir root_dir(root);
  QStringList files;
  QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(root_dir.relativeFilePath(it.next()));
  // QDirIterator promises no order, and the first line found for an edge is the one kept.
  files.sort();

  FolderIncludeGraph graph;
  for (const QString& file : files) {
    const QString from = FolderOf(file);
    // Done before opening, so a folder whose files can't be read is still a node.
    if (!graph.folders_.contains(from)) graph.folders_.append(from);
    QFile source(root_dir.filePath(file));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    QTextStream lines(&source);
    for (int number = 1; !lines.atEnd(); ++number) {
      const QString text = lines.readLine();
      const QRegularExpressionMatch match = include.match(text);
      if (!match.hasMatch()) continue;
      const QString to = FolderOf(match.captured(1));
      QMap<QString, FolderInclude>& out = graph.edges_[from];
      if (to != from && !out.contains(to)) out.insert(to, {from, to, file, number, text.trimmed()});
    }
  }
  graph.folders_.sort();
  return graph;
}

QList<FolderInclude> FolderIncludeGraph::FindCycle() const {
  QMap<QString, int> state;
  QList<FolderInclude> path;
  for (const QString& folder : folders_) {
    // The states carry over between starts, so finished folders are not searched again. A failed
    // visit leaves |path| empty.
    if (!state.contains(folder) && Visit(folder, state, path)) return path;
  }
  return {};
}

// Depth first; on reaching a folder still on the path, |path| is cut down to the cycle.
bool FolderIncludeGraph::Visit(const QString& folder, QMap<QString, int>& state,
                               QList<FolderInclude>& path) const {
  state.insert(folder, kOnPath);
  for (const FolderInclude& edge : edges_.value(folder)) {
    path.append(edge);
    const int reached = state.value(edge.to);
    // With the path a→b, b→c, c→d, d→b the edge a→b is dropped, as it only leads into the cycle.
    if (reached == kOnPath) {
      while (path.first().from != edge.to) path.removeFirst();
      return true;
    }
    if (reached != kDone && Visit(edge.to, state, path)) return true;
    path.removeLast();
  }
  // No cycle can be reached from here, so later edges to this folder are skipped.
  state.insert(folder, kDone);
  return false;
}

QString DescribeCycle(const QList<FolderInclude>& cycle) {
  if (cycle.isEmpty()) return QString();
  QStringList folders;
  for (const FolderInclude& edge : cycle) folders.append(edge.from);
  folders.append(cycle.first().from);
  QString text = folders.join(QLatin1String(" -> "));
  for (const FolderInclude& edge : cycle) {
    text += QStringLiteral("\n  %1:%2: %3").arg(edge.file).arg(edge.line).arg(edge.text);
  }
  return text;
}

}  // namespace cantiva::test
