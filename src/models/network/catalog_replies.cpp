/*
 * Turns JSON reply bodies into material, server and task status objects. Each parser takes the
 * root object and hands nested objects to the helpers above it. Nothing throws or logs on bad
 * input: a broken body becomes an empty object, and a missing or wrongly typed value becomes a
 * default. Where contains() is tested first, an absent key leaves the field unset instead.
 */
#include "models/network/catalog_replies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cantiva {

namespace {

constexpr double kDefaultBpm = 120.0;
constexpr int kDefaultBeat = 4;
constexpr char kDefaultTone[] = "C大调";

// A body that is not JSON, or whose root is an array, gives an empty object.
QJsonObject RootOf(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

QList<QString> Strings(const QJsonValue& value) {
  QList<QString> texts;
  // An element that is not a string is kept as an empty text, so the count and positions match the
  // reply.
  for (const QJsonValue& element : value.toArray()) texts.append(element.toString());
  return texts;
}

// Calls a setter only for a key that is present, so the other fields keep what MaterialData starts
// with.
void FillMetadata(const QJsonObject& metadata, MaterialData& material) {
  if (metadata.contains("duration")) {
    // The length is nested, as in {"duration": {"second": 12.5}}; a plain number in its place
    // reads as 0.
    material.setDuration(
        static_cast<float>(metadata.value("duration").toObject().value("second").toDouble(0.0)));
  }
  if (metadata.contains("bars")) material.setBars(metadata.value("bars").toInt(0));
  if (metadata.contains("segments")) {
    QList<int> segments;
    for (const QJsonValue& element : metadata.value("segments").toArray()) {
      segments.append(element.toInt(0));
    }
    material.setSegments(segments);
  }
  if (metadata.contains("md5")) material.setMd5(metadata.value("md5").toString());
  if (metadata.contains("sample_md5")) {
    material.setSampleMd5(metadata.value("sample_md5").toString());
  }
  // toInt falls back to 0 for a number that is fractional or does not fit an int, so a size above
  // 2147483647 reads as 0.
  if (metadata.contains("file_size")) material.setFileLen(metadata.value("file_size").toInt(0));
}

std::shared_ptr<MaterialData> MaterialFrom(const QJsonObject& element) {
  auto material = std::make_shared<MaterialData>();
  material->setType(element.value("type").toString());
  material->setTitle(element.value("title").toString());
  material->setStyle(element.value("style").toString());
  // JSON texts are not converted to numbers: "bpm": "128" in quotes gives 120, as does a missing
  // key.
  material->setBpm(static_cast<float>(element.value("bpm").toDouble(kDefaultBpm)));
  material->setBeatX(element.value("beat_x").toInt(kDefaultBeat));
  material->setBeatY(element.value("beat_y").toInt(kDefaultBeat));
  material->setTone(element.value("tone").toString(kDefaultTone));
  material->setAuthor(element.value("author").toString());
  material->setUrl(element.value("url").toString());
  material->setSampleUrl(element.value("sample_url").toString());
  const QJsonValue metadata = element.value("metadata");
  if (metadata.isObject() && !metadata.toObject().isEmpty()) {
    FillMetadata(metadata.toObject(), *material);
  }
  return material;
}

// The endpoint classes share no base that this code relies on, only setters of the same names, so
// a template fills them all.
template <typename Endpoint>
std::shared_ptr<Endpoint> EndpointFrom(const QJsonObject& object) {
  auto endpoint = std::make_shared<Endpoint>();
  endpoint->setEndpoint(object.value("endpoint").toString());
  endpoint->setTypes(Strings(object.value("types")));
  endpoint->setVersion(object.value("version").toString());
  endpoint->setDescription(object.value("description").toString());
  endpoint->setOwners(Strings(object.value("owners")));
  return endpoint;
}

// A part whose key is missing is never created, so readers of the result must allow for unset
// parts.
std::shared_ptr<DebugSingerConf> SingerConfFrom(const QJsonObject& object) {
  auto conf = std::make_shared<DebugSingerConf>();
  if (object.contains("meta0")) {
    const QJsonObject meta0 = object.value("meta0").toObject();
    auto part = std::make_shared<DebugSingerConfMeta0>();
    part->setPhone(meta0.value("phone").toString());
    part->setPitch(meta0.value("pitch").toString());
    conf->setMeta0(part);
  }
  if (object.contains("meta1")) {
    const QJsonObject meta1 = object.value("meta1").toObject();
    auto part = std::make_shared<DebugSingerConfMeta1>();
    part->setPower(meta1.value("power").toString());
    part->setBreath(meta1.value("breath").toString());
    part->setFalsetto(meta1.value("falsetto").toString());
    part->setEnergy(meta1.value("energy").toString());
    conf->setMeta1(part);
  }
  if (object.contains("wave")) {
    auto part = std::make_shared<DebugSingerConfWave>();
    // In a singer's conf "wave" is a plain text, whereas in a server it is an endpoint object.
    part->setBaseInt(object.value("wave").toString());
    conf->setWave(part);
  }
  return conf;
}

std::shared_ptr<DebugSingerInfo> SingerFrom(const QJsonObject& object) {
  auto singer = std::make_shared<DebugSingerInfo>();
  singer->setName(object.value("name").toString());
  singer->setDescription(object.value("description").toString());
  singer->setExample(object.value("example").toString());
  if (object.contains("conf")) singer->setConf(SingerConfFrom(object.value("conf").toObject()));
  return singer;
}

std::shared_ptr<DebugServerInfo> ServerFrom(const QJsonObject& object) {
  auto server = std::make_shared<DebugServerInfo>();
  server->setDescription(object.value("description").toString());
  server->setSource(object.value("source").toString());
  if (object.contains("meta0")) {
    server->setMeta0Inf0(EndpointFrom<DebugMeta0Info>(object.value("meta0").toObject()));
  }
  if (object.contains("meta1")) {
    server->setMeta1Inf0(EndpointFrom<DebugMeta1Info>(object.value("meta1").toObject()));
  }
  if (object.contains("wave")) {
    server->setWaveInfo(EndpointFrom<DebugWaveInfo>(object.value("wave").toObject()));
  }
  // Without the key the list is not set at all; with an empty array it is set to an empty list.
  if (object.contains("singers")) {
    QList<std::shared_ptr<DebugSingerInfo>> singers;
    for (const QJsonValue& element : object.value("singers").toArray()) {
      singers.append(SingerFrom(element.toObject()));
    }
    server->setSingerInfoList(singers);
  }
  return server;
}

}  // namespace

// A missing "sounds" and an empty one both give an empty list, so callers cannot tell a failed
// reply from an empty catalogue. The pointers in the list are never null.
QList<std::shared_ptr<MaterialData>> ParseMaterialList(const QByteArray& body) {
  QList<std::shared_ptr<MaterialData>> materials;
  for (const QJsonValue& element : RootOf(body).value("sounds").toArray()) {
    // An element that is not an object still adds a material, with 120 bpm, 4/4 and the default
    // tone.
    materials.append(MaterialFrom(element.toObject()));
  }
  return materials;
}

std::optional<QList<std::shared_ptr<DebugServerInfo>>> ParseServerList(const QByteArray& body) {
  const QJsonObject root = RootOf(body);
  // Keeps "no server list in this reply" apart from {"servers": []}, which returns an empty list.
  if (!root.contains("servers")) return std::nullopt;
  QList<std::shared_ptr<DebugServerInfo>> servers;
  for (const QJsonValue& element : root.value("servers").toArray()) {
    servers.append(ServerFrom(element.toObject()));
  }
  return servers;
}

TaskStatusReply ParseTaskStatus(const QByteArray& body) {
  const QJsonObject root = RootOf(body);
  TaskStatusReply reply;
  // A missing or non-integer status becomes kUnknown, so a broken body does not pass for a status
  // sent by the service.
  reply.status = root.value("status").toInt(TaskStatusReply::kUnknown);
  // The addresses are read only for a finished task; for other states they stay as constructed,
  // even if the reply has a message.
  if (reply.status == TaskStatusReply::kFinished && root.contains("message")) {
    const QJsonObject message = root.value("message").toObject();
    reply.file_url = message.value("file_url").toString();
    reply.accompany_url = message.value("accompany_url").toString();
    reply.vocals_url = message.value("vocals_url").toString();
  }
  return reply;
}

}  // namespace cantiva
