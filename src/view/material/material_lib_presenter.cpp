/*
 * Passes material requests to the hub and turns its answers into the two lists the view shows.
 * InitSn subscribes to the hub's success signal, GetMaterialData emits the request, and the answer
 * arrives in LoadMaterialData. InitSn has to run before the first request, or the answer finds no
 * receiver here.
 */
#include "view/material/material_lib_presenter.h"

#include <algorithm>

#include "models/hub/model_provider.h"
#include "models/network/material_data.h"

namespace cantiva {

namespace {

// MatchesSearch in material_texts.cpp compares the type with the same two words; change both
// places together.
constexpr char kAccompaniment[] = "beat";
constexpr char kRhythmPattern[] = "flow";

}  // namespace

MaterialLibPresenter::MaterialLibPresenter(MaterialLibContract::ViewInterface* view,
                                           QObject* parent)
    : MaterialLibContract::PresenterInterface(parent), view_(view) {}

void MaterialLibPresenter::LoadData() {}

void MaterialLibPresenter::InitSn() {
  connect(ModelProvider::instance(), &ModelProvider::SnRepMaterialDataSuccessByNet, this,
          &MaterialLibPresenter::LoadMaterialData);
}

void MaterialLibPresenter::GetMaterialData(const QString& type) {
  emit ModelProvider::instance()->SnReqMaterialData(type);
}

void MaterialLibPresenter::LoadMaterialData(const QList<std::shared_ptr<MaterialData>>& list) {
  // The hub's list is shared with every receiver: sort a copy.
  QList<std::shared_ptr<MaterialData>> sorted = list;
  // std::sort is not stable, so materials of equal tempo come in no fixed order.
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& left, const auto& right) { return left->getBpm() < right->getBpm(); });
  QList<std::shared_ptr<MaterialData>> accompaniments;
  QList<std::shared_ptr<MaterialData>> rhythm_patterns;
  // Splitting after the sort keeps both lists in order: beat 120, flow 90, beat 100 gives
  // accompaniments 100, 120 and patterns 90.
  for (const auto& record : sorted) {
    if (record->getType() == kAccompaniment) {
      accompaniments << record;
    } else if (record->getType() == kRhythmPattern) {
      rhythm_patterns << record;
    }
  }
  view_->LoadMaterialBgm(accompaniments);
  view_->LoadMaterialBeat(rhythm_patterns);
}

}  // namespace cantiva
