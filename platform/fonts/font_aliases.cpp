/*
 * Loads an alias file from the Qt resources into fontconfig's current configuration and reports a
 * failure as text, leaving the caller to decide what follows.
 */
#include "font_aliases.h"

#include <fontconfig/fontconfig.h>

#include <QFile>

namespace cantiva::fonts {

namespace {

constexpr char kAliasResource[] = ":/fonts/cantiva-fonts.conf";

}  // namespace

QString InstallFontAliases() {
  QFile file(QString::fromLatin1(kAliasResource));
  if (!file.open(QIODevice::ReadOnly)) {
    return QStringLiteral("font aliases: cannot read %1").arg(kAliasResource);
  }
  const QByteArray xml = file.readAll();
  FcConfig* config = FcConfigGetCurrent();
  if (config == nullptr) return QStringLiteral("font aliases: no font configuration");
  // The parser takes no length and reads up to a zero byte, which QByteArray keeps after its data.
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()),
                                      FcTrue)) {
    return QStringLiteral("font aliases: the alias file was refused");
  }
  return QString();
}

}  // namespace cantiva::fonts
