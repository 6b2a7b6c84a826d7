/*
 * Sets up the local service, the files it serves and the dock for the material tests. The
 * constructor points the service at a folder of served files and starts logging download requests
 * in asked_. Tests then build records, which writes the matching files, and pass them to Open,
 * which publishes the list and waits until the dock shows it. Row access and clicks only make
 * sense after Open, since it creates the dock.
 */
#include "material_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "models/hub/model_provider.h"

namespace cantiva::test {

namespace {

constexpr int kWaitMs = 15000;

QString Md5(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Index 0 is the first record, at list position 1. The result is null when the item there is not a
// record row, such as the attribution.
MaterialDataItem* RowOf(QListWidget* list, int index) {
  // The header comes first.
  return qobject_cast<MaterialDataItem*>(list->itemWidget(list->item(index + 1)));
}

}  // namespace

MaterialFixture::MaterialFixture() {
  // Leaves the fixture without folder or log if there is no service; the tests assert service_
  // before they use either.
  if (!service_) return;
  QDir().mkpath(service_->folder() + "/served");
  // The current configuration is read, extended and written back, so settings made earlier
  // survive.
  QJsonObject config = service_->config();
  config.insert("files_dir", service_->folder() + "/served");
  service_->Configure(config);
  // Requests are appended in the order they are made, which lets tests check them by index.
  On(&ModelProvider::SnReqDownloadFileByNet,
     [this](const QString& url, const QString& path, NetworkProvider::DOWNLOAD_TYPE type,
            const QString& tag) {
       asked_.append({url, path, static_cast<int>(type), tag});
     });
}

QString MaterialFixture::ServeFile(const QString& name, const QByteArray& bytes) {
  // Truncating matters when a test replaces a file with shorter bytes, as no old tail may remain.
  // The file is flushed and closed when it goes out of scope on return.
  QFile file(service_->folder() + "/served/" + name);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  return Md5(bytes);
}

QString MaterialFixture::FileUrl(const QString& name) const {
  return service_->base_url() + "/files/" + name;
}

QJsonObject MaterialFixture::Accompaniment(const QString& title, const QString& name,
                                           const QByteArray& bytes) {
  // Building the record also writes the file, so digest and length match what is served until a
  // test changes one of them.
  return {{"type", "beat"},
          {"title", title},
          {"url", FileUrl(name)},
          {"metadata", QJsonObject{{"md5", ServeFile(name, bytes)},
                                   {"file_size", static_cast<int>(bytes.size())}}}};
}

QJsonObject MaterialFixture::RhythmPattern(const QString& title, const QByteArray& midi,
                                           const QByteArray& sample) {
  // Both files take their names from the title. The length given is that of the MIDI file alone,
  // without the sample.
  return {{"type", "flow"},
          {"title", title},
          {"url", FileUrl(title + ".mid")},
          {"sample_url", FileUrl(title + ".mp3")},
          {"metadata", QJsonObject{{"md5", ServeFile(title + ".mid", midi)},
                                   {"sample_md5", ServeFile(title + ".mp3", sample)},
                                   {"file_size", static_cast<int>(midi.size())}}}};
}

void MaterialFixture::Open(const QJsonArray& sounds, int bgm_rows, int beat_rows) {
  QJsonObject config = service_->config();
  config.insert("sounds", sounds);
  service_->Configure(config);
  dock_ = std::make_unique<MaterialLibWidget>();
  dock_->InitView();
  dock_->InitData();
  dock_->resize(502, 600);
  dock_->show();
  // Header rows, the records, and the attribution under the accompaniments.
  ASSERT_TRUE(WaitFor(
      [&] {
        // Two accompaniments and one pattern, for example, mean 4 and 2 items. If the counts are
        // never reached, the assertion leaves only this method and the calling test continues.
        return dock_->bgm_list()->count() == bgm_rows + 2 &&
               dock_->beat_list()->count() == beat_rows + 1;
      },
      kWaitMs));
}

MaterialDataItem* MaterialFixture::BgmRow(int index) const {
  return RowOf(dock_->bgm_list(), index);
}

MaterialDataItem* MaterialFixture::BeatRow(int index) const {
  return RowOf(dock_->beat_list(), index);
}

QString MaterialFixture::Cell(MaterialDataItem* row, const char* name) {
  return row->findChild<QLabel*>(name)->text();
}

void MaterialFixture::ClickButton(MaterialDataItem* row) {
  // Clicks a fixed point near the button's top left corner, in the button's own coordinates.
  QTest::mouseClick(row->button(), Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
}

bool MaterialFixture::WaitForStatus(MaterialDataItem* row,
                                    MaterialItemBtn::MaterialItemStatus status) {
  return WaitFor([&] { return row->button()->status() == status; }, kWaitMs);
}

}  // namespace cantiva::test
