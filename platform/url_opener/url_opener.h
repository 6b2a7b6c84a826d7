#pragma once

#include <QUrl>
#include <functional>

namespace url_opener {

// Opens a web page in the system browser or a local folder in the file browser. Only http,
// https and local file addresses are handed on; any other scheme is refused (false), so an
// address cannot start some other program. User-interface thread only.
bool Open(const QUrl& url);

// While alive, Open hands the addresses it accepts to |handler| instead of the desktop (tests
// record them this way); the previous handler comes back when it goes.
class ScopedHandler {
 public:
  using Handler = std::function<bool(const QUrl&)>;

  explicit ScopedHandler(Handler handler);
  ~ScopedHandler();
  ScopedHandler(const ScopedHandler&) = delete;
  ScopedHandler& operator=(const ScopedHandler&) = delete;

 private:
  Handler previous_;
};

}  // namespace url_opener
