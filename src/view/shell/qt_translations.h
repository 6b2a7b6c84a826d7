#pragma once

#include <QString>

class QCoreApplication;

namespace cantiva {

// The catalogue of Qt's own texts (file and colour dialogs, standard buttons) in the
// window's language, from the folder Qt's translations are installed in.
inline constexpr char kQtTranslationCatalogue[] = "qtbase_zh_CN";

// Installs Qt's Chinese texts on |app| (which takes ownership of the translator). Returns an
// empty text, or why the texts stay in English.
QString InstallQtTranslations(QCoreApplication& app);

}  // namespace cantiva
