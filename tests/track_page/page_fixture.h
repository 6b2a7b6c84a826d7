#pragma once

#include <QMenu>
#include <QMimeData>
#include <QPoint>
#include <QStringList>
#include <memory>

#include "head_fixture.h"
#include "view/track/track_area.h"
#include "view/track/track_singer_list.h"
#include "view/track/track_singer_widget.h"

namespace cantiva::test {

// The real track page (strip, heads column, track view) over the open song of UndoTest, shown
// offscreen at 1200 x 600 inside a parent of its own; the heads' reorder drag drops its data
// at `drop_point` in the heads column.
class TrackPageTest : public HeadTest {
 protected:
  TrackPageTest();
  ~TrackPageTest() override;

  // Builds the page, then opens the song as it stands, which rebuilds the page from it.
  void OpenPage();
  TrackState& page_state() const { return *page_->state(); }
  TrackSingerWidget& strip() const { return *page_->singer_widget(); }
  TrackSingerList& list() const { return *strip().singer_list(); }
  // A point in the heads column's viewport.
  void DropAt(const QMimeData& data, const QPoint& point) const;
  // The head row of a track, within the list's viewport.
  QRect HeadRect(int track_index) const;
  // The tracks' names in song order.
  QStringList TrackNames();
  static void WriteSetting(const char* key, bool value);
  static bool ReadSetting(const char* key);
  // The next popup menu, null when none shows within a short wait.
  static QMenu* ShownMenu(int wait_ms);
  static QStringList Entries(const QMenu& menu);

  std::unique_ptr<QWidget> parent_;
  TrackArea* page_ = nullptr;
  QPoint drop_point;
};

}  // namespace cantiva::test
