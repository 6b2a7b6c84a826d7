/*
 * Lets a singer test describe singers in one line and run widgets against its own services. A test
 * adds its singers first and then builds the widget, which reaches the catalogue and the other
 * services through the overrides. Results are read back from the same members or through
 * Favourites().
 */
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

#include "manual_ui_clock.h"
#include "models/hub/model_provider.h"
#include "models/module/track_module_service.h"
#include "models/singer/singer_handle.h"
#include "scripted_audition_player.h"
#include "util/scoped_instance_override.h"
#include "view/common/audition/audition_player.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {

// The constructor's defaults let a test write {"a", "A"} and name only what matters to it. Badges
// have an effect only when tags are set.
struct SingerSpec {
  SingerSpec(QString singer_id, QString singer_name = {},
             std::optional<QStringList> singer_tags = std::nullopt,
             Gender singer_gender = Gender::kOther, QStringList badge_labels = {})
      : id(std::move(singer_id)),
        name(std::move(singer_name)),
        tags(std::move(singer_tags)),
        gender(singer_gender),
        badges(std::move(badge_labels)) {}

  QString id;
  QString name;
  // Null: the singer has no metadata.
  std::optional<QStringList> tags;
  Gender gender;
  QStringList badges;
};

std::shared_ptr<AISinger> MakeSinger(const SingerSpec& spec);

// A catalogue, the settings store, a track service, a scripted audition player and a manual
// clock, each in place of the process-wide one while the fixture lives.
class SingerFixture : public ::testing::Test {
 protected:
  SingerFixture();

  std::shared_ptr<AISinger> Add(const SingerSpec& spec);
  QStringList Favourites();

  // Each object stands before the override that takes its address. Members are destroyed in
  // reverse order, so an override goes before the object it points to.
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  SingerHandle handle_;
  ScopedInstanceOverride<SingerHandle> scoped_handle_{&handle_};
  TrackModuleService tracks_;
  ScopedInstanceOverride<TrackModuleService> scoped_tracks_{&tracks_};
  ScriptedPlayerFactory players_;
  ScopedInstanceOverride<AuditionPlayerFactory> scoped_players_{&players_};
  ManualUiClock clock_;
};

}  // namespace cantiva::test
