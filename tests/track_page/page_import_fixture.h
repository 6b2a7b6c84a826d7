/*
 * Gives import tests a real track page whose sensor centre and file chooser are replaced by test
 * objects, with helpers that write small source files into the test folder and announce them over
 * the module service.
 */
#pragma once

#include <QString>

#include "import_fixture.h"
#include "models/module/track_module_service.h"
#include "page_fixture.h"
#include "smf_bytes_builder.h"
#include "util/pinyin/pinyin.h"

namespace cantiva::test {

// The real track page with the import stand-ins of the track view's tests.
class TrackPageImportTest : public TrackPageTest {
 protected:
  static void SetUpTestSuite() { Pinyin::EnsureLoaded(); }

  QString MakeWav(const QString& name, double seconds) {
    return WriteToneWav(folder_, name, seconds);
  }
  QString OneNoteMidi() {
    using namespace smf_bytes;
    return WriteFile(folder_, "flow.mid", File(480, {Track(Notes({{0, 480, 60}}))}));
  }
  static void Material(const QString& path, const QString& type, float bpm = 0,
                       const QString& title = QString()) {
    // The signal takes the title before the tempo, the reverse of this helper's order.
    emit TrackModuleService::instance()->SnMaterialImportMidiOrAudio(path, type, title, bpm);
  }
  float FirstBpm() { return work().GetTempoByIndex(0)->tempo(); }

  // Declared ahead of its override, so the override is gone before the object it points to.
  ImportSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  AnsweringChooser chooser_;
  ScopedInstanceOverride<FileChooser> scoped_chooser_{&chooser_};
};

}  // namespace cantiva::test
