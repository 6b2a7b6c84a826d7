/*
 * Loads a style file from the resources and fills in its tokens in one pass over the text. Pieces
 * between tokens are copied to a new string, so an inserted value is not itself searched for
 * tokens.
 */
#include "view/common/theme/style_sheet.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include "view/common/theme/theme.h"

// Registers the style files before their first read: class constants read them during
// static initialisation, which may come before the resource's own registration.
static void RegisterStyleFiles() {
  static const bool registered = [] {
    // Q_INIT_RESOURCE must be used outside any namespace, which is why this function stands at
    // file level.
    Q_INIT_RESOURCE(cantiva_styles);
    return true;
  }();
  (void)registered;
}

namespace cantiva {

namespace {

constexpr char kStyleResource[] = ":/qss/%1.qss";

}  // namespace

QString LoadStyleSheet(const QString& name, const QHash<QString, QString>& values) {
  RegisterStyleFiles();
  QFile file(QString::fromLatin1(kStyleResource).arg(name));
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning().noquote() << "style sheet missing: " + name;
    return QString();
  }
  const QString text = QString::fromUtf8(file.readAll());
  // The match is greedy, so "@radius_large" is read as one key and not as "@radius" plus a rest. A
  // capital letter or a hyphen ends the key.
  static const QRegularExpression token(QStringLiteral("@([a-z0-9_]+)"));
  const QHash<QString, QString>& theme_values = theme::StyleValues();
  QString sheet;
  qsizetype copied = 0;
  for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
    const QString key = match.captured(1);
    const auto given = values.constFind(key);
    const auto themed = theme_values.constFind(key);
    sheet += text.mid(copied, match.capturedStart() - copied);
    if (given != values.cend()) {
      sheet += *given;
    } else if (themed != theme_values.cend()) {
      sheet += *themed;
    } else {
      qWarning().noquote() << "style sheet " + name + " names no known value: " + key;
      sheet += match.captured(0);
    }
    // Moves past the token, so the next piece starts right behind it.
    copied = match.capturedEnd();
  }
  sheet += text.mid(copied);
  while (!sheet.isEmpty() && sheet.back().isSpace()) sheet.chop(1);
  return sheet;
}

}  // namespace cantiva
