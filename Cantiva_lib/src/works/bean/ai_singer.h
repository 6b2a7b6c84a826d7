#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

#include "works/bean/singer_metadata.h"
#include "works/bean/singing_method.h"

namespace cantiva {

enum class Gender : int32_t { kMale = 0, kFemale = 1, kOther = 2 };

// One virtual singer: its id, display data, the model ids of each synthesis stage (empty
// stages fall back to the base model id, `font`), its singing styles and its metadata.
// Filled before it is added to the SingerCenter; read from any thread afterwards.
class AISinger {
 public:
  // The resource shown when a singer has no head image of its own.
  static QString getDefaultHeadImg();

  // Local copies of the singer's images in PathUtils::GetHeadImgPath(), named by their
  // hashes with the extension "png". Empty when the hash is no plain file name (see
  // PathUtils::IsSafeFileName), so a name from the server never leaves that folder; the
  // track image is also empty without metadata.
  QString getLocalHeadImg() const;
  QString getLocalTrackImg() const;
  QString getLocalTrackOriginal() const;

  const QString& getHashId() const { return hash_id_; }
  void setHashId(const QString& id) { hash_id_ = id; }
  const QString& getFont() const { return font_; }
  void setFont(const QString& font) { font_ = font; }
  const QString& getFontPhone() const { return font_phone_; }
  void setFontPhone(const QString& font) { font_phone_ = font; }
  const QString& getFontPitch() const { return font_pitch_; }
  void setFontPitch(const QString& font) { font_pitch_ = font; }
  const QString& getFontEnergy() const { return font_energy_; }
  void setFontEnergy(const QString& font) { font_energy_ = font; }
  const QString& getFontPower() const { return font_power_; }
  void setFontPower(const QString& font) { font_power_ = font; }
  const QString& getFontWave() const { return font_wave_; }
  void setFontWave(const QString& font) { font_wave_ = font; }
  const QString& getName() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  Gender getGender() const { return gender_; }
  void setGender(Gender gender) { gender_ = gender; }
  bool isThirdParty() const { return is_third_party_; }
  void setIsThirdParty(bool third_party) { is_third_party_ = third_party; }
  int32_t getAge() const { return age_; }
  void setAge(int32_t age) { age_ = age; }
  const QString& getTrackImageNormalUrl() const { return track_image_normal_url_; }
  void setTrackImageNormalUrl(const QString& url) { track_image_normal_url_ = url; }
  const QString& getTrackImageNormalHash() const { return track_image_normal_hash_; }
  void setTrackImageNormalHash(const QString& hash) { track_image_normal_hash_ = hash; }
  const QString& getSampleAudioUrl() const { return sample_audio_url_; }
  void setSampleAudioUrl(const QString& url) { sample_audio_url_ = url; }
  const std::shared_ptr<SingerMetadata>& getMetadataPtr() const { return metadata_; }
  void setMetadataPtr(std::shared_ptr<SingerMetadata> metadata) { metadata_ = std::move(metadata); }
  bool isCollected() const { return is_collected_; }
  void setIsCollected(bool collected) { is_collected_ = collected; }
  bool isRap() const { return is_rap_; }
  void setIsRap(bool rap) { is_rap_ = rap; }
  bool isSing() const { return is_sing_; }
  void setIsSing(bool sing) { is_sing_ = sing; }
  const QList<std::shared_ptr<SingingMethod>>& getSingMethodList() const {
    return sing_method_list_;
  }
  void addSingMethod(std::shared_ptr<SingingMethod> method) {
    sing_method_list_.append(std::move(method));
  }
  const QString& getIntroduction() const { return introduction_; }
  void setIntroduction(const QString& introduction) { introduction_ = introduction; }
  const QString& getArtistUrl() const { return artist_url_; }
  void setArtistUrl(const QString& url) { artist_url_ = url; }
  const QString& getTrackImageOriginal() const { return track_image_original_; }
  void setTrackImageOriginal(const QString& url) { track_image_original_ = url; }
  const QString& getTrackImageOriginalHash() const { return track_image_original_hash_; }
  void setTrackImageOriginalHash(const QString& hash) { track_image_original_hash_ = hash; }

 private:
  QString hash_id_;
  QString font_;
  QString font_phone_;
  QString font_pitch_;
  QString font_energy_;
  QString font_power_;
  QString font_wave_;
  QString name_;
  // Debug singers of an internal server set no gender or age; they show as "other", age 0.
  Gender gender_ = Gender::kOther;
  bool is_third_party_ = false;
  int32_t age_ = 0;
  QString track_image_normal_url_;
  QString track_image_normal_hash_;
  QString sample_audio_url_;
  std::shared_ptr<SingerMetadata> metadata_;
  bool is_collected_ = false;
  bool is_rap_ = false;
  bool is_sing_ = true;
  QList<std::shared_ptr<SingingMethod>> sing_method_list_;
  QString introduction_;
  QString artist_url_;
  QString track_image_original_;
  QString track_image_original_hash_;
};

}  // namespace cantiva
