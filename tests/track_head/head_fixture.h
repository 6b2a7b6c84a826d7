#pragma once

#include <QColor>
#include <QList>
#include <QMimeData>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "track_fixture.h"
#include "util/scoped_instance_override.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/head/track_head_seams.h"

namespace cantiva::test {

// Heads on the real track view of TrackViewTest, each a shown top-level widget. The singer
// catalogue also holds "Ann" and "Bea" (both sing; Bea's metadata names a track colour). The
// reorder drag and the colour dialog run through the test's seams: a drag records its MIME
// data; the colour dialog passes over `dialog_colors` and then answers OK with the last one or
// Cancel when `dialog_ok` is false.
class HeadTest : public TrackViewTest {
 protected:
  static constexpr char kAnn[] = "ann";
  static constexpr char kBea[] = "bea";
  static constexpr char kBeaColor[] = "#abcdef";

  HeadTest();
  ~HeadTest() override;

  // Opens the view over the song as it stands and makes a head for every track.
  void OpenHeads();
  SingerHeadItem& head(int index) const { return *heads_.at(index); }

  // A singer of the catalogue.
  static std::shared_ptr<AISinger> Singer(const QString& id, const QString& name, bool sing,
                                          bool rap, const QString& color = QString());

  std::vector<std::unique_ptr<SingerHeadItem>> heads_;
  TrackHeadSeams seams_;
  ScopedInstanceOverride<TrackHeadSeams> scoped_seams_{&seams_};
  // Formats and payloads of each started drag.
  QList<QList<std::pair<QString, QByteArray>>> drags_;
  QList<QColor> dialog_colors;
  bool dialog_ok = true;
  std::optional<QColor> dialog_initial;
};

}  // namespace cantiva::test
