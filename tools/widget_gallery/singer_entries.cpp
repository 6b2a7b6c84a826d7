/*
 * Builds the singer library, a single hovered row, a singer card and, with CANTIVA_DEV_TOOLS
 * defined, the server picker. SampleSinger makes the singers for all of them. The library reads
 * the process-wide SingerCenter, which FillCatalogue must fill before the dock loads its data,
 * whereas the row and the card get a singer of their own and need no catalogue.
 */
#include "singer_entries.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>

#include "view/singer/item_singer_list_bg.h"
#include "view/singer/item_singer_list_widget.h"
#include "view/singer/singer_intro_widget.h"
#include "view/singer/singer_list_widget.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"
#include "works/bean/singer_meta_status.h"
#include "works/bean/singer_metadata.h"

#ifdef CANTIVA_DEV_TOOLS
#include "dev_tools/internal_server/internal_server_sel_dialog.h"
#include "models/network/debug_server_info.h"
#endif

namespace cantiva::gallery {

namespace {

// An empty |badge| leaves the metadata without any status, so that singer has tags only; otherwise
// one status is added with white text on red.
std::shared_ptr<AISinger> SampleSinger(const QString& id, const QString& name,
                                       const QStringList& tags, const QString& badge) {
  auto singer = std::make_shared<AISinger>();
  singer->setHashId(id);
  singer->setName(name);
  singer->setIntroduction(QStringLiteral("温柔清亮的声线，擅长抒情流行与民谣。"));
  singer->setArtistUrl(QStringLiteral("https://tunevale.example/artist/") + id);
  auto metadata = std::make_shared<SingerMetadata>();
  metadata->setTags(tags);
  if (!badge.isEmpty()) {
    auto status = std::make_shared<SingerMetaStatus>();
    status->setLabel(badge);
    status->setBackgroundColor(QStringLiteral("#FF3A3A"));
    status->setColor(QStringLiteral("#FFFFFF"));
    metadata->AddMetaStatus(status);
  }
  singer->setMetadataPtr(metadata);
  return singer;
}

// The sample catalogue, filled once for all entries.
void FillCatalogue() {
  // The static initialiser runs once however many docks are built. Without it the second library
  // entry would add the same four ids to the shared catalogue again.
  static const bool filled = [] {
    auto* catalogue = SingerCenter::instance();
    catalogue->AddSinger(SampleSinger("s1", "星澜", {"流行", "甜美"}, "Hot"));
    catalogue->AddSinger(SampleSinger("s2", "青柚", {"R&B", "磁性"}, "New"));
    catalogue->AddSinger(SampleSinger("s3", "墨白", {"古风", "清亮"}, ""));
    catalogue->AddSinger(SampleSinger("s4", "阿岚", {"男声", "摇滚"}, ""));
    return true;
  }();
  (void)filled;
}

std::unique_ptr<QWidget> Dock(bool favourites_only) {
  FillCatalogue();
  auto dock = std::make_unique<SingerListWidget>();
  dock->InitView();
  dock->InitData();
  dock->resize(258, 520);
  // The filter is switched on after InitData, through a check box found by its object name.
  // Nothing here marks a sample singer as a favourite, which is the case the entry's name ends on.
  if (favourites_only) dock->findChild<QCheckBox*>("all_collected_cb_")->setChecked(true);
  return dock;
}

std::unique_ptr<QWidget> HoveredRow() {
  auto row = std::make_unique<ItemSingerListWidget>(
      SampleSinger("s1", "星澜", {"流行", "甜美"}, "Hot"), nullptr);
  row->InitView();
  auto* background = row->findChild<ItemSingerListBg*>();
  QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
  // The event goes straight to the background child, because enter events are not passed between
  // parent and child; sent to the row itself it would not reach the child's handler.
  QApplication::sendEvent(background, &enter);
  return row;
}

std::unique_ptr<QWidget> Card() {
  auto card = std::make_unique<SingerIntroWidget>(
      SampleSinger("s1", "星澜", {"流行", "甜美"}, "Hot"), nullptr);
  // The returned unique_ptr owns the card. With this attribute left on, closing the card would
  // delete it and the pointer would delete it a second time.
  card->setAttribute(Qt::WA_DeleteOnClose, false);
  return card;
}

#ifdef CANTIVA_DEV_TOOLS
std::unique_ptr<QWidget> Picker() {
  auto dialog = std::make_unique<InternalServerSelDialog>(nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  auto full = std::make_shared<DebugServerInfo>(
      QStringLiteral("实验室服务"),
      std::make_shared<DebugMeta0Info>("10.0.0.5:9001", QStringList(), "", "", QStringList()),
      std::make_shared<DebugMeta1Info>("10.0.0.5:9002", QStringList(), "", "", QStringList()),
      std::make_shared<DebugWaveInfo>("10.0.0.5:9003", QStringList(), "", "", QStringList()),
      QList<std::shared_ptr<DebugSingerInfo>>(), QStringLiteral("lab"));
  // A server with just the wave service: the two null pointers show the picker's entry for
  // services that are absent, next to |full|, which has all three.
  auto wave_only = std::make_shared<DebugServerInfo>(
      QStringLiteral("声码器"), nullptr, nullptr,
      std::make_shared<DebugWaveInfo>("10.0.0.7:9003", QStringList(), "", "", QStringList()),
      QList<std::shared_ptr<DebugSingerInfo>>(), QStringLiteral("wave"));
  dialog->InitList({full, wave_only});
  return dialog;
}
#endif

}  // namespace

std::vector<GalleryEntry> SingerEntries() {
  return {
      {"singer_library", [] { return Dock(false); }},
      {"singer_library_favourites_none", [] { return Dock(true); }},
      {"singer_row_hovered", HoveredRow},
      {"singer_intro_card", Card},
#ifdef CANTIVA_DEV_TOOLS
      {"internal_server_picker", Picker},
#endif
  };
}

}  // namespace cantiva::gallery
