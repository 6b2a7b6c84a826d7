/*
 * Derives a suggested export name from a work's path by plain string search, without touching the
 * disk.
 */
#include "view/dialog/midi/export_midi_name.h"

#include <QRegularExpression>

namespace cantiva {

QString ExportMidiName(const QString& work_path, int max_length) {
  QString name = work_path;
  const qsizetype slash = work_path.lastIndexOf(u'/');
  if (slash >= 0 && slash != work_path.size() - 1) {
    const qsizetype dot = work_path.lastIndexOf(u'.');
    // In "/a.b/song" the last dot lies before the last slash, so the name runs to the end: "song".
    const qsizetype end = dot > slash ? dot : work_path.size();
    name = work_path.mid(slash + 1, end - slash - 1);
  }
  name.remove(QRegularExpression(QStringLiteral("[/\\\\]")));
  return name.left(max_length);
}

}  // namespace cantiva
