/*
 * Filters addresses by scheme and passes the accepted ones to a single process-wide handler, which
 * is the desktop until a ScopedHandler replaces it.
 */
#include "url_opener/url_opener.h"

#include <QDesktopServices>

namespace url_opener {

namespace {

ScopedHandler::Handler& CurrentHandler() {
  static ScopedHandler::Handler handler = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
  };
  return handler;
}

bool IsOpenable(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || url.isLocalFile();
}

}  // namespace

bool Open(const QUrl& url) {
  if (!IsOpenable(url)) return false;
  return CurrentHandler()(url);
}

// Scopes must end in reverse order of creation, since each puts back the handler it found.
ScopedHandler::ScopedHandler(Handler handler) : previous_(std::move(CurrentHandler())) {
  CurrentHandler() = std::move(handler);
}

ScopedHandler::~ScopedHandler() { CurrentHandler() = std::move(previous_); }

}  // namespace url_opener
