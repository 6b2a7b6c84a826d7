#pragma once

#include <QProcess>
#include <QString>

namespace cantiva::bench {

// The X display a benchmark of the real window draws on: the one DISPLAY names, or, when none
// is named, a virtual X server of the benchmark's own on the first free display from :60 to
// :69, stopped when the object dies. Made before the application object.
class OwnXDisplay {
 public:
  OwnXDisplay() = default;
  ~OwnXDisplay();
  OwnXDisplay(const OwnXDisplay&) = delete;
  OwnXDisplay& operator=(const OwnXDisplay&) = delete;

  // Sets DISPLAY and the xcb platform; an empty text, or why there is no display.
  QString Open();

 private:
  QProcess server_;
};

}  // namespace cantiva::bench
