/*
 * Answers HTTP requests by matching them against a table of methods and path prefixes, with
 * replies drawn mostly from a JSON configuration. Handle() is the entry point: it runs the first
 * matching handler, lets a per-path script alter the reply, fills in the service's own address and
 * appends a record line. Handlers that have more to tell the record put it into the note object
 * passed to them. Account routes look up their user through FindUser(). Between requests,
 * qr_polls_ counts the polls of each QR key, and issuing a key restarts its sequence of answers.
 */
#include "app_service.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>

#include "multipart_form.h"
#include "open_api_verifier.h"

namespace cantiva::app_service {

namespace {

QByteArray ToJson(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

HttpReplyMessage Refused(const char* message, int status) {
  return HttpReplyMessage::Json(ToJson({{"message", message}}), status);
}

// An open-API answer: "code" 200 with its payload in "data".
HttpReplyMessage OpenApiData(const QJsonObject& data) {
  return HttpReplyMessage::Json(ToJson({{"code", 200}, {"data", data}}));
}

// Written in the configuration where the service's own address belongs, since the port is
// picked when the service starts.
constexpr char kServiceAddressPlaceholder[] = "${service}";

// The first Content-Type header decides. The test is by prefix because Json() adds ";
// charset=utf-8" after the type.
bool IsJson(const HttpReplyMessage& reply) {
  for (const auto& [name, value] : reply.headers) {
    if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
      return value.startsWith("application/json");
    }
  }
  return false;
}

// The browser's login page only ever hands the account's tokens to a listener on this machine.
bool IsLoopbackRedirect(const QUrl& redirect) {
  // QUrl::host() gives an IPv6 host without its brackets, so "::1" matches a redirect written with
  // [::1]. QUrl::port() is -1 when the URL names no port, so the redirect must spell one out.
  static const QStringList kLoopbackHosts = {"localhost", "127.0.0.1", "::1"};
  return redirect.isValid() && redirect.scheme() == "http" && redirect.port() > 0 &&
         kLoopbackHosts.contains(redirect.host());
}

// A plain file name of the served folder; empty for anything that could leave it.
bool IsPlainName(const QString& name) {
  return !name.isEmpty() && name != "." && !name.contains("..") && !name.contains('/') &&
         !name.contains('\\');
}

}  // namespace

AppService::AppService(const ServiceOptions& options)
    : options_(options), config_(options.config_path), record_(options.record_path) {
  using R = const HttpRequestMessage&;
  using S = const QString&;
  // Handle() takes the first entry that fits, so a longer prefix must stand before a shorter one
  // that covers it. The handlers capture this, so a copied or moved service would still call into
  // the original object.
  routes_ = {
      {"GET", "/union/refresh/", [this](R, S rest, QJsonObject*) { return UnionRefresh(rest); }},
      {"GET", "/union/login/", [this](R r, S rest, QJsonObject*) { return UnionLogin(r, rest); }},
      {"GET", "/account/refresh", [this](R r, S, QJsonObject*) { return AccountRefresh(r); }},
      {"POST", "/chatter/chat", [this](R r, S, QJsonObject*) { return Chat(r); }},
      {"POST", "/report/feedback",
       [this](R, S, QJsonObject*) {
         return Section("feedback", {{"Status", "OK"}});
       }},
      {"GET", "/version/update", [this](R, S, QJsonObject*) { return Section("update", {}); }},
      {"GET", "/admin/user/singer",
       [this](R, S, QJsonObject*) {
         const QJsonObject config = config_.Current();
         if (!config.contains("servers")) return HttpReplyMessage::Json("{}");
         return HttpReplyMessage::Json(ToJson({{"servers", config.value("servers")}}));
       }},
      {"GET", "/union/sounds",
       [this](R, S, QJsonObject*) {
         return HttpReplyMessage::Json(
             ToJson({{"sounds", config_.Current().value("sounds").toArray()}}));
       }},
      {"GET", "/utils/", [this](R r, S, QJsonObject*) { return TaskStatus(r); }},
      {"POST", "/utils/",
       [](R, S, QJsonObject*) { return HttpReplyMessage::Json(R"({"status":202})"); }},
      {"POST", "/diag/upload", [this](R r, S, QJsonObject* note) { return DiagUpload(r, note); }},
      {"POST", "/openapi/",
       [this](R r, S rest, QJsonObject* note) { return OpenApi(r, rest, note); }},
      {"GET", "/files/", [this](R r, S rest, QJsonObject*) { return ServeFile(r, rest); }},
      {"POST", "/sa", [this](R r, S, QJsonObject*) { return Analytics(r); }},
  };
}

HttpReplyMessage AppService::Handle(const HttpRequestMessage& request) {
  QJsonObject note;
  // Stays in place when no route fits. A script can still change it, so a path needs no route to
  // be scripted.
  HttpReplyMessage reply = Refused("no such path", 404);
  for (const Route& route : routes_) {
    if (route.method == request.method && request.path.startsWith(route.prefix)) {
      reply = route.handler(request, request.path.mid(route.prefix.size()), &note);
      break;
    }
  }
  // A script that cuts the transfer applies only to requests without a Range header: a first
  // download breaks off, and a resume with Range gets the handler's own reply. Such a script is
  // then skipped whole, its status, body and delay included.
  if (const std::optional<PathScript> script = config_.ScriptFor(request.path)) {
    if (script->cut_unranged_after_bytes < 0 || request.header("range").isEmpty()) {
      ApplyScript(*script, &reply);
    }
  }
  // Runs after the script so that the placeholder also works in scripted bodies. The type comes
  // from the handler's headers, which a script leaves alone, so served files keep their bytes
  // unchanged. The Host header supplies the address the client used.
  if (IsJson(reply)) {
    reply.body.replace(kServiceAddressPlaceholder, "http://" + request.header("host"));
  }
  // Added last so that the record shows the status after any script.
  note.insert("status", reply.status);
  record_.Append(RequestRecord::Describe(request, note));
  return reply;
}

// A status of 0 or an absent body keeps the handler's value, while delay and cut are overwritten
// each time. Both are only set here; the code that sends the reply has to act on them.
void AppService::ApplyScript(const PathScript& script, HttpReplyMessage* reply) {
  if (script.status != 0) reply->status = script.status;
  if (script.body) reply->body = *script.body;
  reply->delay_ms = script.delay_ms;
  reply->cut_after_bytes = script.cut_unranged_after_bytes;
}

// The fallback stands in only for a missing key: a section that is present but not an object gives
// {}.
HttpReplyMessage AppService::Section(const QString& section, const QJsonObject& fallback) {
  const QJsonObject config = config_.Current();
  return HttpReplyMessage::Json(
      ToJson(config.contains(section) ? config.value(section).toObject() : fallback));
}

QJsonObject AppService::FindUser(const QStringList& keys, const QString& value) {
  // A key missing from a user reads as an empty string, so without this check an empty token would
  // match the first user lacking that key.
  if (value.isEmpty()) return {};
  for (const QJsonValue& element : config_.Current().value("users").toArray()) {
    const QJsonObject user = element.toObject();
    for (const QString& key : keys) {
      if (user.value(key).toString() == value) return user;
    }
  }
  return {};
}

HttpReplyMessage AppService::UnionRefresh(const QString& token) {
  const QJsonObject user = FindUser({"tunevale_refresh_token"}, token);
  if (user.isEmpty()) return Refused("unknown refresh token", 401);
  // Both new tokens are fixed in the configuration, so repeating the refresh with the same old
  // token gives the same pair again.
  return HttpReplyMessage::Json(
      ToJson({{"data", QJsonObject{{"accessToken", user.value("refreshed_access_token")},
                                   {"refreshToken", user.value("refreshed_refresh_token")}}}}));
}

HttpReplyMessage AppService::UnionLogin(const HttpRequestMessage& request, const QString& token) {
  // An empty token without a redirect goes on to the token login, where FindUser() finds nobody
  // and the answer is 401.
  if (token.isEmpty() && request.query.hasQueryItem("redirect")) return BrowserLogin(request);
  return UnionLogin(token);
}

HttpReplyMessage AppService::BrowserLogin(const HttpRequestMessage& request) {
  const QJsonArray users = config_.Current().value("users").toArray();
  if (users.isEmpty()) return Refused("no user to sign in", 401);
  const QString redirect = request.query.queryItemValue("redirect", QUrl::FullyDecoded);
  if (!IsLoopbackRedirect(QUrl(redirect)))
    return Refused("redirect is not a loopback address", 400);
  const QJsonObject user = users.first().toObject();
  // Percent-encoding keeps characters such as & or + inside a token from splitting or changing the
  // query.
  const QByteArray target =
      redirect.toUtf8() +
      "/?token=" + QUrl::toPercentEncoding(user.value("tunevale_access_token").toString()) +
      "&refresh=" + QUrl::toPercentEncoding(user.value("tunevale_refresh_token").toString());
  HttpReplyMessage reply;
  reply.status = 302;
  reply.AddHeader("Location", target);
  return reply;
}

HttpReplyMessage AppService::UnionLogin(const QString& token) {
  // Accepts the token from before a refresh as well as the one UnionRefresh() hands out, so a
  // client can log in with either.
  const QJsonObject user = FindUser({"tunevale_access_token", "refreshed_access_token"}, token);
  if (user.isEmpty()) return Refused("unknown access token", 401);
  // QJsonObject drops undefined values, so a user without a "user" entry gives a reply without
  // that field, whereas missing singers or chatters become empty arrays.
  return HttpReplyMessage::Json(ToJson({{"access_token", user.value("access_token")},
                                        {"refresh_token", user.value("refresh_token")},
                                        {"user", user.value("user")},
                                        {"singers", user.value("singers").toArray()},
                                        {"chatters", user.value("chatters").toArray()}}));
}

HttpReplyMessage AppService::AccountRefresh(const HttpRequestMessage& request) {
  // Skips the 7 characters of "Bearer ". A shorter or absent header leaves an empty string, which
  // FindUser() never matches.
  const QString bearer = QString::fromUtf8(request.header("authorization")).mid(7);
  const QJsonObject user = FindUser({"refresh_token"}, bearer);
  if (user.isEmpty()) return Refused("unknown service token", 401);
  return UnionLogin(user.value("tunevale_access_token").toString());
}

HttpReplyMessage AppService::Chat(const HttpRequestMessage& request) {
  // A body that is not a JSON object reads as empty, which makes the echo below {}. The echo is
  // used only when the configuration has no "chat" section.
  const QJsonObject asked = QJsonDocument::fromJson(request.body).object();
  return Section("chat", {{"message", asked.value("text")}});
}

HttpReplyMessage AppService::TaskStatus(const HttpRequestMessage& request) {
  const QString hash = request.query.queryItemValue("file_hash", QUrl::FullyDecoded);
  const QJsonObject tasks = config_.Current().value("tasks").toObject();
  // The 404 is part of the body; the HTTP status stays 200.
  if (!tasks.contains(hash)) return HttpReplyMessage::Json(R"({"status":404})");
  return HttpReplyMessage::Json(ToJson(tasks.value(hash).toObject()));
}

HttpReplyMessage AppService::OpenApi(const HttpRequestMessage& request, const QString& rest,
                                     QJsonObject* note) {
  const QJsonObject open_api = config_.Current().value("open_api").toObject();
  const QMap<QString, QString> form = DecodeForm(request.body);
  const bool valid =
      OpenApiVerifier::Verify(form, config_.Resolve(open_api.value("public_key_file").toString()));
  // Noted before the refusal so that the record also explains a rejected signature. Refusals in
  // this method carry their code in the body, under HTTP status 200.
  note->insert("signature_valid", valid);
  note->insert("string_to_sign", QString::fromUtf8(OpenApiVerifier::StringToSign(form)));
  if (!valid) return HttpReplyMessage::Json(R"({"code":401,"message":"invalid sign"})");
  if (rest == "music/basic/oauth2/login/anonymous") {
    return OpenApiData({{"accessToken", open_api.value("anonymous_access_token")}});
  }
  if (rest == "music/basic/user/oauth2/qrcodekey/get/v2") {
    // Forgetting the count makes a newly issued key start again at its first configured answer.
    qr_polls_.remove(open_api.value("uni_key").toString());
    return OpenApiData(
        {{"qrCodeUrl", open_api.value("qr_code_url")}, {"uniKey", open_api.value("uni_key")}});
  }
  if (rest == "music/basic/oauth2/device/login/qrcode/get") {
    // The form field bizContent itself holds JSON, so it is parsed a second time. Bad JSON leaves
    // the key empty.
    const QString key =
        QJsonDocument::fromJson(form.value("bizContent").toUtf8()).object().value("key").toString();
    return OpenApiData(QrPollAnswer(open_api.value("qr_results").toObject(), key));
  }
  return HttpReplyMessage::Json(R"({"code":404,"message":"no such method"})");
}

QJsonObject AppService::QrPollAnswer(const QJsonObject& results, const QString& key) {
  const QJsonValue result = results.value(key);
  if (result.isObject()) return result.toObject();
  const QJsonArray answers = result.toArray();
  // Covers a key with no entry as well as an empty array. It must come before the lookup below,
  // where the index would otherwise be -1.
  if (answers.isEmpty()) return {{"status", 800}, {"msg", "二维码已过期"}};
  // A key not polled before counts as 0. With three answers, polls 0, 1, 2, 3 and 4 return
  // elements 0, 1, 2, 2 and 2.
  const int poll = qr_polls_.value(key);
  qr_polls_.insert(key, poll + 1);
  return answers.at(std::min<qsizetype>(poll, answers.size() - 1)).toObject();
}

HttpReplyMessage AppService::ServeFile(const HttpRequestMessage& request, const QString& name) {
  const QString folder = config_.Resolve(config_.Current().value("files_dir").toString());
  QFile file(QDir(folder).filePath(name));
  // The order matters: open() runs only after folder and name have passed. An empty folder is
  // refused because QDir takes an empty path as the current directory.
  if (folder.isEmpty() || !IsPlainName(name) || !file.open(QIODevice::ReadOnly)) {
    return Refused("no such file", 404);
  }
  const QByteArray content = file.readAll();
  HttpReplyMessage reply;
  reply.AddHeader("Content-Type", "application/octet-stream");
  reply.AddHeader("Accept-Ranges", "bytes");
  // Only the open-ended form "bytes=N-" counts as a range. Others, such as "bytes=0-99" or
  // "bytes=-5", get the whole file with status 200.
  const QRegularExpressionMatch range =
      QRegularExpression("^bytes=(\\d+)-$").match(QString::fromLatin1(request.header("range")));
  if (!range.hasMatch()) {
    reply.body = content;
    return reply;
  }
  const qint64 from = range.captured(1).toLongLong();
  // An empty file lands here even for "bytes=0-", since there is no first byte to send.
  if (from >= content.size()) {
    reply.status = 416;
    reply.AddHeader("Content-Range", "bytes */" + QByteArray::number(content.size()));
    return reply;
  }
  reply.status = 206;
  // The last position is inclusive: "bytes=400-" on a file of 1000 bytes gives "bytes
  // 400-999/1000" and a body of 600 bytes.
  reply.AddHeader("Content-Range", "bytes " + QByteArray::number(from) + "-" +
                                       QByteArray::number(content.size() - 1) + "/" +
                                       QByteArray::number(content.size()));
  reply.body = content.mid(from);
  return reply;
}

HttpReplyMessage AppService::DiagUpload(const HttpRequestMessage& request, QJsonObject* note) {
  const QString folder = config_.Resolve(config_.Current().value("uploads_dir").toString());
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    QJsonArray stored;
    for (const FormDataPart& part : ParseMultipart(request.header("content-type"), request.body)) {
      // Form fields without a file name are skipped here too, as an empty name is not plain.
      if (!IsPlainName(part.filename)) continue;
      QFile file(QDir(folder).filePath(part.filename));
      // Truncating means a later upload of the same name replaces the earlier one. Only files
      // whose write took the full part are listed as stored.
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
          file.write(part.body) == part.body.size()) {
        stored.append(file.fileName());
      }
    }
    note->insert("stored", stored);
  }
  return HttpReplyMessage::Json(R"({"status":"ok"})");
}

HttpReplyMessage AppService::Analytics(const HttpRequestMessage& request) {
  // Without a record path the posted lines are dropped, and the client gets the same answer.
  if (!options_.analytics_record_path.isEmpty()) {
    AppendLines(options_.analytics_record_path, request.body);
  }
  return HttpReplyMessage::Json(R"({"code":0})");
}

}  // namespace cantiva::app_service
