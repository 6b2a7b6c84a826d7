// The application service on the local world's own configuration, as the program meets it.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include "app_service.h"
#include "local_world.h"
#include "open_api_verifier.h"

namespace cantiva::local_world {
namespace {

using app_service::HttpReplyMessage;
using app_service::HttpRequestMessage;

// Stands as the Host header of each request Send builds, and Fetch and the QR test expect the
// world's addresses to begin with it. Nothing has to listen on this port, because the fixture
// hands requests straight to the service's Handle.
constexpr char kHost[] = "127.0.0.1:40404";

// Gives the first header whose name matches in any letter case. An absent header and an empty one
// both come back empty, so callers cannot tell them apart.
QByteArray HeaderOf(const HttpReplyMessage& reply, const QByteArray& name) {
  for (const auto& [key, value] : reply.headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

// Pipes the text through the openssl program, which must be on the PATH, and returns its raw
// SHA-256 signature as base64. private_key is the path of a key file, not the key itself.
QByteArray Sign(const QByteArray& text, const QString& private_key) {
  QProcess openssl;
  openssl.start("openssl", {"dgst", "-sha256", "-sign", private_key});
  openssl.write(text);
  // openssl signs only once its input ends; with the channel left open it would wait for more text
  // until the 60 seconds ran out.
  openssl.closeWriteChannel();
  EXPECT_TRUE(openssl.waitForFinished(60000));
  return openssl.readAllStandardOutput().toBase64();
}

// Gives each test a world of its own in a temporary directory and a service built on that world's
// configuration, called in-process without a socket.
class WorldServiceTest : public ::testing::Test {
 protected:
  WorldServiceTest() {
    QString error;
    // A constructor cannot stop a test with ASSERT, so a failed setup becomes empty paths, which
    // the next line reports together with the error text.
    world_ = EnsureLocalWorld(dir_.filePath("world"), &error).value_or(LocalWorldPaths{});
    EXPECT_FALSE(world_.dir.isEmpty()) << error.toStdString();
    app_service::ServiceOptions options;
    options.config_path = world_.app_service_config;
    service_ = std::make_unique<app_service::AppService>(options);
  }

  // Fills a request the way a server would after parsing one. path is decoded while raw_path keeps
  // its escapes: for /union/login/a%2Fb the first ends in a/b and the second in a%2Fb, so a token
  // holding a slash can still be told from two segments.
  HttpReplyMessage Send(const QByteArray& method, const QString& target,
                        const QByteArray& body = {}) {
    const QUrl url("http://" + QString(kHost) + target);
    HttpRequestMessage request;
    request.method = method;
    request.path = url.path();
    request.raw_path = url.path(QUrl::FullyEncoded).toUtf8();
    request.query = QUrlQuery(url.query());
    request.headers.insert("host", kHost);
    request.body = body;
    return service_->Handle(request);
  }

  // A status other than 200 is reported but does not stop the test. A body that is not a JSON
  // object yields an empty object, and later lookups in it give default values.
  QJsonObject JsonOf(const QByteArray& method, const QString& target, const QByteArray& body = {}) {
    const HttpReplyMessage reply = Send(method, target, body);
    EXPECT_EQ(reply.status, 200) << target.toStdString() << " " << reply.body.toStdString();
    return QJsonDocument::fromJson(reply.body).object();
  }

  // The file an address of the world names, as the service serves it.
  QByteArray Fetch(const QString& address) {
    const QString prefix = QString("http://") + kHost;
    EXPECT_TRUE(address.startsWith(prefix + "/files/")) << address.toStdString();
    const HttpReplyMessage reply = Send("GET", address.mid(prefix.size()));
    EXPECT_EQ(reply.status, 200) << address.toStdString();
    return reply.body;
  }

  // A signed open-API call as the program makes it.
  QJsonObject OpenApi(const QString& method, const QJsonObject& biz_content) {
    QMap<QString, QString> form{
        {"appId", kOpenApiClientId},
        {"bizContent", QString::fromUtf8(QJsonDocument(biz_content).toJson())},
        {"signType", "RSA_SHA256"},
        {"timestamp", "1700000000000"}};
    // The string to sign is built while the form holds only the four fields above, so the
    // signature does not cover itself. The right-hand side must therefore be computed before sign
    // is inserted.
    form.insert("sign", QString::fromLatin1(Sign(app_service::OpenApiVerifier::StringToSign(form),
                                                 world_.open_api_private_key)));
    QByteArray body;
    for (auto field = form.cbegin(); field != form.cend(); ++field) {
      if (!body.isEmpty()) body += '&';
      // Base64 signatures can hold +, / and =, which have a meaning of their own in a form body,
      // so values are percent-encoded. The keys are plain letters and go as they are.
      body += field.key().toUtf8() + '=' + QUrl::toPercentEncoding(field.value());
    }
    const QJsonObject reply = JsonOf("POST", "/openapi/" + method, body);
    // The envelope carries its own code beside the HTTP status that JsonOf has checked; a refused
    // call could show in either.
    EXPECT_EQ(reply.value("code").toInt(), 200) << method.toStdString();
    return reply.value("data").toObject();
  }

  // Reads the file the service was configured from, so tests compare replies with the tokens
  // really written for this world instead of fixed ones.
  QJsonObject Config() const {
    QFile file(world_.app_service_config);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  // The token is one path segment, so it is percent-encoded to keep a slash or a question mark
  // inside it from splitting the target.
  QJsonObject SignInWith(const QString& platform_access) {
    return JsonOf("GET", "/union/login/" + QUrl::toPercentEncoding(platform_access));
  }

  // Declared first and so destroyed last: the service is gone before the directory with its files
  // is removed.
  QTemporaryDir dir_;
  LocalWorldPaths world_;
  std::unique_ptr<app_service::AppService> service_;
};

// Walks one sign-in reply from the account through the singers to the chatter, fetching the files
// it names to show that the service really serves them.
TEST_F(WorldServiceTest, TheAccountSignsInWithTheCatalogueAChatterAndServedImages) {
  const QJsonObject user = Config().value("users")[0].toObject();
  const QJsonObject account = SignInWith(user.value("tunevale_access_token").toString());
  EXPECT_EQ(account.value("user")["name"].toString(), kAccountName);
  EXPECT_FALSE(account.value("access_token").toString().isEmpty());
  EXPECT_EQ(account.value("access_token"), user.value("access_token"));
  EXPECT_FALSE(Fetch(account.value("user")["avatarImgUrl"].toString()).isEmpty());

  QStringList ids;
  int rap = 0;
  QSet<QString> genders;
  for (const QJsonValue& singer : account.value("singers").toArray()) {
    ids.append(singer["id"].toString());
    rap += singer["metadata"]["rap"].toBool() ? 1 : 0;
    genders.insert(singer["gender"].toString());
    EXPECT_FALSE(singer["font"].toString().isEmpty());
    EXPECT_FALSE(singer["metadata"]["tags"].toArray().isEmpty());
    // An avatar is named by its digest, which is how the program knows its copy is current.
    const QString avatar = singer["track_image_url"].toString();
    // For an address ending in /ab12.png the two section calls leave ab12: first the part after
    // the last slash, then the part before the first dot. toHex writes lowercase, so the file name
    // must be lowercase too.
    EXPECT_EQ(QCryptographicHash::hash(Fetch(avatar), QCryptographicHash::Md5).toHex(),
              avatar.section('/', -1).section('.', 0, 0).toLatin1());
    EXPECT_TRUE(Fetch(singer["sample_audio_url"].toString()).startsWith("RIFF"));
  }
  // Comparing lists checks the order as well as the members, and the template singer has to come
  // first.
  EXPECT_EQ(ids, LocalSingerIds());
  EXPECT_EQ(ids.first(), kTemplateSingerId);
  EXPECT_GE(ids.size(), 4);
  EXPECT_EQ(rap, 1);
  EXPECT_EQ(genders, (QSet<QString>{"Female", "Male"}));

  const QJsonArray chatters = account.value("chatters").toArray();
  ASSERT_EQ(chatters.size(), 1);
  const QJsonObject chatter = chatters[0].toObject();
  // The chatter's data sits under a key the test does not fix, so the first key is taken; the
  // object must have at least one.
  EXPECT_TRUE(
      Fetch(chatter.value(chatter.keys().first())["image"].toString()).startsWith("\x89PNG"));
}

TEST_F(WorldServiceTest, MaterialsOfBothKindsAreListedWithTheirFiles) {
  QStringList types;
  for (const QJsonValue& sound : JsonOf("GET", "/union/sounds").value("sounds").toArray()) {
    const QString type = sound["type"].toString();
    types.append(type);
    const QByteArray main = Fetch(sound["url"].toString());
    // The digest belongs to the main file, not to the sample that is fetched below.
    EXPECT_EQ(QCryptographicHash::hash(main, QCryptographicHash::Md5).toHex(),
              sound["metadata"]["md5"].toString().toLatin1());
    // RIFF opens a WAV file and MThd a standard MIDI file, so the type also decides the format
    // behind url, while the sample is WAV for both types.
    EXPECT_TRUE(main.startsWith(type == kAccompanimentType ? "RIFF" : "MThd"));
    EXPECT_TRUE(Fetch(sound["sample_url"].toString()).startsWith("RIFF"));
    EXPECT_GT(sound["bpm"].toDouble(), 0);
    EXPECT_GT(sound["metadata"]["duration"]["second"].toDouble(), 0);
  }
  EXPECT_TRUE(types.contains(kAccompanimentType));
  EXPECT_TRUE(types.contains(kRhythmPatternType));
  // The two counts add up to the whole list only when no third type is present.
  EXPECT_EQ(types.count(kAccompanimentType) + types.count(kRhythmPatternType), types.size());
}

// Follows the program's order of calls: anonymous sign-in, code request, then polls until the scan
// is confirmed.
TEST_F(WorldServiceTest, TheQrCodeIsConfirmedAFewPollsAfterItIsShown) {
  OpenApi("music/basic/oauth2/login/anonymous", {});
  const QJsonObject code = OpenApi("music/basic/user/oauth2/qrcodekey/get/v2", {{"type", 2}});
  const QString key = code.value("uniKey").toString();
  EXPECT_EQ(key, kQrUniKey);
  const QString url = code.value("qrCodeUrl").toString();
  EXPECT_TRUE(url.startsWith(QString("http://") + kHost));
  // The program draws a version-5 code with high error correction, which holds 46 bytes; the
  // test's host has the longest port there is.
  EXPECT_LE(url.toUtf8().size(), 46) << url.toStdString();
  const auto poll = [&] {
    return OpenApi("music/basic/oauth2/device/login/qrcode/get", {{"key", key}});
  };
  QList<int> statuses;
  QJsonObject last;
  // The limit of six ends the loop if 803 never comes; the exact comparison below then fails
  // instead of the test hanging.
  while (statuses.size() < 6 && !statuses.contains(803)) {
    last = poll();
    statuses.append(last.value("status").toInt());
  }
  EXPECT_EQ(statuses, (QList<int>{801, 801, 802, 803}));
  // The confirmed pair signs the account in.
  const QString access = last.value("accessToken")["accessToken"].toString();
  EXPECT_EQ(SignInWith(access).value("user")["name"].toString(), kAccountName);
  // Polling again after the confirmation repeats 803 and does not start the sequence over.
  EXPECT_EQ(poll().value("status").toInt(), 803);
  // A new code waits for its own scan.
  OpenApi("music/basic/user/oauth2/qrcodekey/get/v2", {{"type", 2}});
  // The poll still sends the key read from the first code, so it is the new request that starts
  // the sequence again at 801.
  EXPECT_EQ(poll().value("status").toInt(), 801);
}

// The login page hands out the account's tokens, so it may redirect only to plain http on the
// loopback host with an explicit port. Each refused case breaks just one of these conditions: the
// host, the scheme or the port.
TEST_F(WorldServiceTest, TheBrowserLoginPageRedirectsOnlyToTheListenerItWasGiven) {
  const QJsonObject user = Config().value("users")[0].toObject();
  const QString tokens =
      "/?token=" + QUrl::toPercentEncoding(user.value("tunevale_access_token").toString()) +
      "&refresh=" + QUrl::toPercentEncoding(user.value("tunevale_refresh_token").toString());
  struct Case {
    const char* redirect;
    int status;
  };
  const Case cases[] = {
      {"http://127.0.0.1:41234/0123abcd", 302},
      {"http://localhost:41234/0123abcd", 302},
      {"http://attacker.example:41234/0123abcd", 400},
      {"https://127.0.0.1:41234/0123abcd", 400},
      {"http://127.0.0.1/0123abcd", 400},
  };
  for (const Case& c : cases) {
    const HttpReplyMessage reply =
        Send("GET", "/union/login/?redirect=" + QUrl::toPercentEncoding(c.redirect));
    EXPECT_EQ(reply.status, c.status) << c.redirect;
    const QByteArray location = HeaderOf(reply, "Location");
    if (c.status == 302) {
      // The tokens are added after the whole given address, so its path survives: /0123abcd
      // becomes /0123abcd/?token=... with the refresh token behind it.
      EXPECT_EQ(location, QByteArray(c.redirect) + tokens.toUtf8()) << c.redirect;
    } else {
      // A refusal must carry no Location at all, whatever its status, since following one would
      // take the tokens along.
      EXPECT_TRUE(location.isEmpty()) << c.redirect;
    }
  }
}

TEST_F(WorldServiceTest, TheBannerHasEventsAndNoNewerBuildIsOffered) {
  const QJsonObject update = JsonOf("GET", "/version/update");
  const QJsonArray events = update.value("events").toArray();
  EXPECT_FALSE(events.isEmpty());
  for (const QJsonValue& event : events) {
    EXPECT_TRUE(Fetch(event["image"].toString()).startsWith("\x89PNG"));
  }
  // Tests for the key itself, so a latest that is present but null would fail as well.
  EXPECT_FALSE(update.contains("latest"));
}

// Runs the real program over a real socket. Its world lies in DefaultLocalWorldDir(), not in a
// temporary directory, so the files remain after the test.
TEST(WorldServiceProcess, WithoutAConfigurationTheServiceServesTheDefaultWorld) {
  QProcess service;
  service.setProcessChannelMode(QProcess::MergedChannels);
  // Port 0 lets the system pick a free port; the number actually used is then read from the
  // program's output.
  service.start(CANTIVA_APP_SERVICE_PATH, {"--port=0"});
  const QRegularExpression listening("listening on 127\\.0\\.0\\.1:(\\d+)");
  QByteArray output;
  int port = 0;
  const QDeadlineTimer deadline(60000);
  // Ends on a port, on the deadline or when the program exits. Output is gathered across reads
  // because the line may arrive in pieces, and it is shown if no port was found.
  while (port == 0 && !deadline.hasExpired() && service.state() != QProcess::NotRunning) {
    service.waitForReadyRead(100);
    output += service.readAll();
    const auto match = listening.match(QString::fromUtf8(output));
    if (match.hasMatch()) port = match.captured(1).toInt();
  }
  ASSERT_NE(port, 0) << output.toStdString();
  QTcpSocket socket;
  socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
  ASSERT_TRUE(socket.waitForConnected(10000));
  // Connection: close makes the server end the connection after its answer, which ends the read
  // loop below without waiting out its 10 seconds.
  socket.write("GET /union/sounds HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  QByteArray answer;
  while (socket.waitForReadyRead(10000)) answer += socket.readAll();
  service.terminate();
  service.waitForFinished(5000);
  EXPECT_TRUE(answer.contains("\"type\":\"flow\"")) << answer.left(300).toStdString();
  EXPECT_TRUE(QFileInfo::exists(DefaultLocalWorldDir() + "/app_service.json"));
}

}  // namespace
}  // namespace cantiva::local_world
