/*
 * Loads Qt's own text catalogue and installs it on the application; when loading fails, the
 * translator is dropped and the caller gets the reason.
 */
#include "view/shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace cantiva {

QString InstallQtTranslations(QCoreApplication& app) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&app);
  if (!translator->load(QString::fromLatin1(kQtTranslationCatalogue), folder)) {
    delete translator;
    return QStringLiteral("Qt's own texts stay in English: no %1 in %2")
        .arg(QString::fromLatin1(kQtTranslationCatalogue), folder);
  }
  // Installing passes no ownership; the parent given above frees the translator.
  app.installTranslator(translator);
  return QString();
}

}  // namespace cantiva
