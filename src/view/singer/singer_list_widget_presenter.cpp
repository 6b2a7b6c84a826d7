/*
 * Passes the catalogue to the view in one call and mirrors each singer's favourite flag into a
 * stored id list. The flag on the singer leads and the list follows.
 */
#include "view/singer/singer_list_widget_presenter.h"

#include "models/hub/model_provider.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"

namespace cantiva {

namespace {

constexpr char kSingerGroup[] = "singer";
constexpr char kCollectKey[] = "singer_collect";

}  // namespace

SingerListWidgetPresenter::SingerListWidgetPresenter(SingerListContract::ViewInterface* view)
    : view_(view) {}

void SingerListWidgetPresenter::LoadData() {
  view_->LoadSingerListWidget(SingerCenter::instance()->GetSingerList());
}

void SingerListWidgetPresenter::InitSn() {}

// With a and b stored, starring c writes a, b, c; unstarring a then writes b, c. An unknown id or
// a list that already agrees writes nothing, so no id is added twice.
void SingerListWidgetPresenter::CollectSinger(const QString& singer_id) {
  const auto singer = SingerCenter::instance()->GetSingerById(singer_id);
  if (!singer) return;
  auto* hub = ModelProvider::instance();
  QStringList favourites = hub->LocalReqGetQStrListData(kSingerGroup, kCollectKey);
  if (singer->isCollected() && !favourites.contains(singer_id)) {
    favourites.append(singer_id);
  } else if (!singer->isCollected() && favourites.contains(singer_id)) {
    favourites.removeOne(singer_id);
  } else {
    return;
  }
  hub->LocalReqPutData(kSingerGroup, kCollectKey, favourites);
}

}  // namespace cantiva
