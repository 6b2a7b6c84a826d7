#include <array>

#include "local_world.h"

namespace cantiva::local_world {

namespace {

// Pitches and colours give each voice its own audition and avatar; the styles are those the
// singer library shows as filters (each singer's first tag).
constexpr std::array<LocalSinger, 5> kSingers = {{
    {kTemplateSingerId,
     "local-voice-default",
     kTemplateSingerName,
     "Female",
     {"流行", "可爱"},
     "Hot",
     false,
     0xe86a92,
     67},
    {kNoteGuideSingerId,
     "local-voice-xingyao",
     "星遥",
     "Female",
     {"古风", "甜美"},
     "New",
     false,
     0x7a6ff0,
     69},
    {"3d9b6c2e-58a1-4f7e-9c30-b2e4d6a81f57",
     "local-voice-linche",
     "林澈",
     "Male",
     {"民谣", "温柔"},
     "Hot",
     false,
     0x3fa7d6,
     55},
    {"a4e27f19-0c6b-4d83-b5f2-6e91c3d07a48",
     "local-voice-xiamo",
     "夏沫",
     "Female",
     {"电子", "活力"},
     "New",
     false,
     0xf2a541,
     64},
    {"c81f5d3a-9e24-4b67-8a0d-f37b2c6e9154",
     "local-voice-alie",
     "阿烈",
     "Male",
     {"说唱", "嘻哈"},
     "Hot",
     true,
     0x4caf7d,
     50},
}};

}  // namespace

std::span<const LocalSinger> LocalSingers() { return kSingers; }

QStringList LocalSingerIds() {
  QStringList ids;
  for (const LocalSinger& singer : kSingers) ids.append(QString::fromUtf8(singer.id));
  return ids;
}

}  // namespace cantiva::local_world
