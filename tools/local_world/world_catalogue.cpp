/*
 * Builds in memory the local world's media files and the service configuration that refers to
 * them. BuildCatalogue drives one Builder: avatars, auditions, materials and banners are rendered
 * through world_media.h, kept in the Builder's file list and named in the JSON by the address that
 * Add answers. TakeFiles has to come after the last Add, or the configuration would name a file
 * that the catalogue lacks. Nothing is written to disk here, and the tokens, the key file's name
 * and the folder name pass through unchanged.
 */
#include "world_catalogue.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include "local_world.h"
#include "world_media.h"

namespace cantiva::local_world {

namespace {

// The trailing slash is needed because Add joins the plain name directly: "banner_1.png" becomes
// "${service}/files/banner_1.png".
constexpr char kServiceAddress[] = "${service}/files/";
constexpr int kAvatarSize = 128;
// Twice the home window's banner box, so it stays sharp on a dense screen.
constexpr int kBannerWidth = 360;
constexpr int kBannerHeight = 608;
constexpr double kAuditionBpm = 96;
constexpr char kChatterFont[] = "local-chat-helper";
constexpr char kChatterName[] = "小星助手";
constexpr quint32 kChatterColour = 0x5b8def;
constexpr quint32 kAccountColour = 0xd9705a;

// The QR poll answers in order, the last repeated: two polls before the scan, one while the
// account confirms, then the sign-in. The program polls once a second.
constexpr int kPollsBeforeScan = 2;

// Gives 32 lower-case hex digits, used both for an image's file name and for the digests in a
// sound's metadata.
QString Md5(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

double SecondsOf(const QList<WorldNote>& notes, double bpm) {
  double beats = 0;
  for (const WorldNote& note : notes) beats += note.beats;
  return beats * 60 / bpm;
}

// An accompaniment or a rhythm pattern of the material library.
struct Material {
  const char* type;
  const char* title;
  const char* style;
  const char* tone;
  double bpm;
  // For a rhythm pattern this only goes into the metadata, while the duration comes from the
  // notes, so the two have to be kept in agreement by hand.
  int bars;
  // Filled for accompaniments only, with one chord root for each bar.
  QList<int> roots;
  // Filled for rhythm patterns only; the same notes make both the MIDI file and its sung audition.
  QList<WorldNote> rhythm;
  // The number of notes in each bar of |rhythm|, so the counts have to add up to its size.
  QList<int> segments;
};

QList<Material> Materials() {
  const QList<WorldNote> straight = {{60, 1}, {62, 1}, {64, 1}, {65, 1},
                                     {67, 1}, {65, 1}, {64, 1}, {62, 1}};
  // Two bars of 4 beats with five notes each, hence the segments {5, 5}: 0.5 + 1 + 0.5 + 1 + 1 = 4
  // and 0.5 + 1 + 0.5 + 1.5 + 0.5 = 4.
  const QList<WorldNote> syncopated = {{64, 0.5}, {64, 1}, {67, 0.5}, {69, 1},   {67, 1},
                                       {64, 0.5}, {62, 1}, {60, 0.5}, {62, 1.5}, {60, 0.5}};
  return {
      {kAccompanimentType, "晴日律动", "流行", "C大调", 100, 4, {48, 53, 55, 48}, {}, {}},
      {kAccompanimentType, "夜色慢摇", "R&B", "F大调", 84, 4, {53, 58, 60, 53}, {}, {}},
      {kRhythmPatternType, "四拍节奏型", "", "C大调", 100, 2, {}, straight, {4, 4}},
      {kRhythmPatternType, "切分节奏型", "", "C大调", 110, 2, {}, syncopated, {5, 5}},
  };
}

class Builder {
 public:
  // Adds a file under |name| and answers its address.
  QString Add(const QString& name, const QByteArray& bytes) {
    files_.append({name, bytes});
    return QString::fromLatin1(kServiceAddress) + name;
  }
  // Adds a file named by its digest, as images are looked up by their digest.
  QString AddByDigest(const QByteArray& bytes, const char* suffix) {
    // Equal bytes get equal names, so two avatars of the same colour share one address and merely
    // repeat an identical entry in the list.
    return Add(Md5(bytes) + QLatin1String(suffix), bytes);
  }

  QJsonObject Singer(const LocalSinger& singer, int index) {
    // The offsets are semitones above the singer's own pitch. From 60, a singing voice goes 60,
    // 62, 64, 67 over 5 beats, which is 3.125 seconds at 96 bpm; a rapper gets shorter steps in a
    // narrower range over 4 beats, or 2.5 seconds.
    const QList<WorldNote> audition = singer.rap
                                          ? QList<WorldNote>{{singer.audition_pitch, 0.5},
                                                             {singer.audition_pitch, 0.5},
                                                             {singer.audition_pitch + 2, 1},
                                                             {singer.audition_pitch, 0.5},
                                                             {singer.audition_pitch + 3, 1.5}}
                                          : QList<WorldNote>{{singer.audition_pitch, 1},
                                                             {singer.audition_pitch + 2, 1},
                                                             {singer.audition_pitch + 4, 1},
                                                             {singer.audition_pitch + 7, 2}};
    const QString avatar = AddByDigest(AvatarPng(kAvatarSize, singer.colour), ".png");
    // Named by position, not by digest, so |index| has to differ between singers or two recordings
    // would share a name.
    const QString sample =
        Add(QString("audition_%1.wav").arg(index + 1), WavFile(SungPhrase(audition, kAuditionBpm)));
    const QJsonObject badge{{"label", singer.badge},
                            {"color", "#FFFFFF"},
                            {"background-color", "#FF6B6B"},
                            {"location", QJsonArray{0, 0}}};
    // One flag fills both fields, so a singer is marked as either rapping or singing and never as
    // both.
    const QJsonObject metadata{{"rap", singer.rap},
                               {"singing", !singer.rap},
                               {"tags", QJsonArray{singer.tags[0], singer.tags[1]}},
                               {"volume", 0},
                               {"status", QJsonArray{badge}}};
    return {{"id", singer.id},
            {"font", singer.font},
            {"name", singer.name},
            {"introduction", QString("本地歌手%1，%2风格。").arg(singer.name, singer.tags[0])},
            {"track_image_url", avatar},
            {"gender", singer.gender},
            {"age", 20},
            {"sample_audio_url", sample},
            {"metadata", metadata}};
  }

  // An accompaniment is a single WAV file that also serves as its own preview. A rhythm pattern is
  // a MIDI file with a separate sung WAV as the preview.
  QJsonObject Sound(const Material& material, int index) {
    // Compares the characters; comparing plain C strings with == would compare their addresses.
    const bool accompaniment = QLatin1String(material.type) == QLatin1String(kAccompanimentType);
    QByteArray main;
    QByteArray sample;
    double seconds = 0;
    if (accompaniment) {
      main = WavFile(DrumsAndChords(material.roots, material.bars, material.bpm));
      // Four beats to a bar: 4 bars at 100 bpm last 4 * 4 * 60 / 100 = 9.6 seconds.
      seconds = material.bars * 4 * 60 / material.bpm;
    } else {
      main = MidiFile(material.rhythm, material.bpm);
      sample = WavFile(SungPhrase(material.rhythm, material.bpm));
      seconds = SecondsOf(material.rhythm, material.bpm);
    }
    // The digest and size describe the file under "url"; a pattern's audition gets its own digest
    // below.
    QJsonObject metadata{{"duration", QJsonObject{{"second", seconds}}},
                         {"bars", material.bars},
                         {"md5", Md5(main)},
                         {"file_size", main.size()}};
    QJsonObject sound{{"type", material.type},
                      {"title", material.title},
                      {"style", material.style},
                      {"bpm", material.bpm},
                      {"beat_x", 4},
                      {"beat_y", 4},
                      {"tone", material.tone},
                      {"author", "本地音乐人"}};
    const QString stem = QString("material_%1").arg(index + 1);
    sound.insert("url", Add(stem + (accompaniment ? ".wav" : ".mid"), main));
    if (accompaniment) {
      sound.insert("sample_url", sound.value("url"));
    } else {
      QJsonArray segments;
      for (const int count : material.segments) segments.append(count);
      metadata.insert("segments", segments);
      metadata.insert("sample_md5", Md5(sample));
      sound.insert("sample_url", Add(stem + "_audition.wav", sample));
    }
    // Inserted last because the object holds its own value: segments and sample_md5 added to
    // |metadata| after this would not reach |sound|.
    sound.insert("metadata", metadata);
    return sound;
  }

  // The move hands the list over without copying the media bytes and leaves this Builder spent.
  QList<WorldFile> TakeFiles() { return std::move(files_); }

 private:
  QList<WorldFile> files_;
};

QJsonObject QrPoll(int status, const char* tips) { return {{"status", status}, {"msg", tips}}; }

}  // namespace

WorldCatalogue BuildCatalogue(const AccountTokens& tokens, const QString& public_key_file,
                              const QString& files_dir) {
  Builder builder;
  QJsonArray singers;
  const auto local_singers = LocalSingers();
  for (size_t i = 0; i < local_singers.size(); ++i) {
    singers.append(builder.Singer(local_singers[i], static_cast<int>(i)));
  }
  // Keyed by kChatterFont, the same value that the chat answer's metadata carries as VtId, so the
  // two stay matched.
  const QJsonArray chatters{QJsonObject{
      {kChatterFont, QJsonObject{{"name", kChatterName},
                                 {"image", builder.AddByDigest(
                                               AvatarPng(kAvatarSize, kChatterColour), ".png")}}}}};
  const QJsonObject user{
      {"name", kAccountName},
      {"unionId", kAccountUnionId},
      {"avatarImgUrl", builder.AddByDigest(AvatarPng(kAvatarSize, kAccountColour), ".png")},
      {"satinVipFlag", false}};
  QJsonArray sounds;
  const QList<Material> materials = Materials();
  for (int i = 0; i < materials.size(); ++i) sounds.append(builder.Sound(materials[i], i));
  const QJsonArray events{
      QJsonObject{{"image", builder.Add("banner_1.png", BannerPng(kBannerWidth, kBannerHeight,
                                                                  0x6a5af9, 0xe86a92))},
                  {"uri", ""}},
      QJsonObject{{"image", builder.Add("banner_2.png", BannerPng(kBannerWidth, kBannerHeight,
                                                                  0x1fa2b8, 0x7ad37a))},
                  {"uri", ""}}};
  // Ends up as 801, 801, 802, 803. Only the last entry carries tokens, and they are the same
  // platform pair that the user's entry lists below.
  QJsonArray qr_polls;
  for (int i = 0; i < kPollsBeforeScan; ++i) qr_polls.append(QrPoll(801, "等待扫码"));
  qr_polls.append(QrPoll(802, "授权中"));
  QJsonObject signed_in = QrPoll(803, "登录成功");
  signed_in.insert("accessToken", QJsonObject{{"accessToken", tokens.platform_access},
                                              {"refreshToken", tokens.platform_refresh}});
  qr_polls.append(signed_in);

  WorldCatalogue catalogue;
  // The refreshed pair repeats the platform pair, so the configuration holds no second set of
  // platform tokens.
  catalogue.config = {
      {"users", QJsonArray{QJsonObject{{"tunevale_access_token", tokens.platform_access},
                                       {"tunevale_refresh_token", tokens.platform_refresh},
                                       {"refreshed_access_token", tokens.platform_access},
                                       {"refreshed_refresh_token", tokens.platform_refresh},
                                       {"access_token", tokens.service_access},
                                       {"refresh_token", tokens.service_refresh},
                                       {"user", user},
                                       {"singers", singers},
                                       {"chatters", chatters}}}},
      {"chat",
       QJsonObject{
           {"message", "你好，我是小星助手。写好旋律和歌词，点播放就能听到歌手演唱哦~"},
           {"metadata",
            QJsonObject{{"TraceId", "local"}, {"MessageId", "1"}, {"VtId", kChatterFont}}}}},
      // No "latest" build: the running build is the newest, so nothing offers an update.
      {"update", QJsonObject{{"events", events}, {"forced", false}}},
      {"servers", QJsonArray{}},
      {"sounds", sounds},
      {"tasks", QJsonObject{}},
      {"open_api", QJsonObject{{"public_key_file", public_key_file},
                               {"anonymous_access_token", tokens.anonymous_access},
                               {"qr_code_url", QString("${service}/qr/") + kQrUniKey},
                               {"uni_key", kQrUniKey},
                               {"qr_results", QJsonObject{{kQrUniKey, qr_polls}}}}},
      {"files_dir", files_dir},
      {"uploads_dir", "uploads"},
      {"script", QJsonObject{}},
  };
  catalogue.files = builder.TakeFiles();
  return catalogue;
}

}  // namespace cantiva::local_world
