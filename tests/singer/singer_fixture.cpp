/*
 * Turns a short spec into a singer object and gives each singer test a settings store whose list
 * of favourites starts empty.
 */
#include "singer_fixture.h"

#include "works/bean/singer_meta_status.h"
#include "works/bean/singer_metadata.h"

namespace cantiva::test {

std::shared_ptr<AISinger> MakeSinger(const SingerSpec& spec) {
  auto singer = std::make_shared<AISinger>();
  singer->setHashId(spec.id);
  singer->setName(spec.name.isEmpty() ? spec.id : spec.name);
  singer->setGender(spec.gender);
  singer->setSampleAudioUrl(QStringLiteral("https://samples.test/%1.mp3").arg(spec.id));
  // Without a tag list the singer gets no metadata, and its badges are left out too. An empty list
  // that is set still creates metadata.
  if (spec.tags) {
    auto metadata = std::make_shared<SingerMetadata>();
    metadata->setTags(*spec.tags);
    for (const QString& label : spec.badges) {
      auto badge = std::make_shared<SingerMetaStatus>();
      badge->setLabel(label);
      badge->setBackgroundColor(QStringLiteral("#FF3A3A"));
      badge->setColor(QStringLiteral("#FFFFFF"));
      metadata->AddMetaStatus(badge);
    }
    singer->setMetadataPtr(metadata);
  }
  return singer;
}

SingerFixture::SingerFixture() {
  hub_.InitLocalSave();
  // Written after the store is set up, so that favourites saved by an earlier test cannot show in
  // this one.
  hub_.LocalReqPutData("singer", "singer_collect", QStringList());
}

std::shared_ptr<AISinger> SingerFixture::Add(const SingerSpec& spec) {
  auto singer = MakeSinger(spec);
  singers_.AddSinger(singer);
  return singer;
}

QStringList SingerFixture::Favourites() {
  return hub_.LocalReqGetQStrListData("singer", "singer_collect");
}

}  // namespace cantiva::test
