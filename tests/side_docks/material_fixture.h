#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <memory>

#include "dock_fixture.h"
#include "view/material/material_data_item.h"
#include "view/material/material_item_btn.h"
#include "view/material/material_lib_widget.h"

namespace cantiva::test {

// A download the docks asked the hub for.
struct AskedDownload {
  QString url;
  QString path;
  int type;
  QString tag;
};

// The material library dock on the real network client: the service lists the sounds the
// test gives and serves the files the test writes under "/files/".
class MaterialFixture : public DockFixture {
 protected:
  MaterialFixture();

  // Writes |bytes| as the served file |name| and returns its digest.
  QString ServeFile(const QString& name, const QByteArray& bytes);
  QString FileUrl(const QString& name) const;
  // An accompaniment entry of the list reply whose file is the served |name|.
  QJsonObject Accompaniment(const QString& title, const QString& name, const QByteArray& bytes);
  // A rhythm pattern entry with a served MIDI file and a served sample.
  QJsonObject RhythmPattern(const QString& title, const QByteArray& midi, const QByteArray& sample);
  // Builds the dock on |sounds| and waits for the rows (the header and |rows| records).
  void Open(const QJsonArray& sounds, int bgm_rows, int beat_rows);

  MaterialDataItem* BgmRow(int index) const;
  MaterialDataItem* BeatRow(int index) const;
  static QString Cell(MaterialDataItem* row, const char* name);
  // A click (press and release) in the middle of the row's button.
  void ClickButton(MaterialDataItem* row);
  bool WaitForStatus(MaterialDataItem* row, MaterialItemBtn::MaterialItemStatus status);

  std::unique_ptr<MaterialLibWidget> dock_;
  QList<AskedDownload> asked_;
};

}  // namespace cantiva::test
