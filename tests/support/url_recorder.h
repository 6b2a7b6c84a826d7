#pragma once

#include <QList>
#include <QUrl>

#include "url_opener/url_opener.h"

namespace cantiva::test {

// While alive, records every address the program asks the desktop to open, and opens none.
class UrlRecorder {
 public:
  const QList<QUrl>& urls() const { return urls_; }

 private:
  QList<QUrl> urls_;
  url_opener::ScopedHandler handler_{[this](const QUrl& url) {
    urls_.append(url);
    return true;
  }};
};

}  // namespace cantiva::test
