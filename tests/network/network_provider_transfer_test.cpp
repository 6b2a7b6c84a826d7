#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <optional>

#include "http/http_response.h"
#include "models/hub/model_provider.h"
#include "network_fixture.h"

namespace cantiva::test {
namespace {

constexpr qint64 kServedSize = 512 * 1024;

QByteArray Sha256(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class NetworkTransferTest : public NetworkFixture {
 protected:
  NetworkTransferTest() {
    On(&ModelProvider::SnRepUploadFileSuccessByNet,
       [this](const QString& result, const QString& id) {
         events_.append("uploaded:" + id + "|" + result);
       });
    On(&ModelProvider::SnRepUploadFileFailByNet,
       [this](const QString&, const QString& id) { events_.append("upload-fail:" + id); });
    On(&ModelProvider::SnRepTaskCountLimit,
       [this](const QString& id) { events_.append("limit:" + id); });
    On(&ModelProvider::SnRepUploadProgressChangedByNet,
       [this](qint64, qint64, const QString&) { ++upload_progress_; });
    On(&ModelProvider::SnRepDownloadStart,
       [this](const QString&, NetworkProvider::DOWNLOAD_TYPE type, const QString& id,
              AeaQt::HttpResponse* response) {
         events_.append(QString("start:%1|%2").arg(type).arg(id));
         EXPECT_NE(response, nullptr);
       });
    On(&ModelProvider::SnRepDownloadProgressChangedByNet,
       [this](const QString&, qint64 in_file, qint64 total, NetworkProvider::DOWNLOAD_TYPE,
              const QString&) {
         if (progress_.isEmpty() || events_.last() != "progress") events_.append("progress");
         progress_.append({in_file, total});
       });
    On(&ModelProvider::SnRepDownloadFailByNet,
       [this](const QString&, const QString& error, NetworkProvider::DOWNLOAD_TYPE,
              const QString& id) { events_.append("download-fail:" + id + "|" + error); });
    On(&ModelProvider::SnRepDownloadSuccessByNet,
       [this](const QString&, const QString& file, NetworkProvider::DOWNLOAD_TYPE,
              const QString& id) { events_.append("downloaded:" + id + "|" + file); });
    served_.resize(kServedSize);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(served_.data()), served_.size() / 4);
  }

  // Waits for the event that ends the transfer and returns it.
  QString Ended() {
    EXPECT_TRUE(WaitFor([this] {
      return !events_.isEmpty() && events_.last() != "progress" &&
             !events_.last().startsWith("start:");
    }));
    return events_.value(events_.size() - 1);
  }

  void Serve() {
    QJsonObject config = service_->config();
    config.insert("files_dir", service_->folder());
    service_->Configure(config);
    ASSERT_TRUE(WriteFile(service_->folder() + "/song.bin", served_));
  }

  void Download(const QString& target, const QString& path = "/files/song.bin") {
    events_.clear();
    progress_.clear();
    emit hub_->SnReqDownloadFileByNet(service_->base_url() + path, target,
                                      NetworkProvider::DOWNLOAD_MATERIAL_AUDITION, "md5-1");
  }

  QStringList events_;
  QList<QPair<qint64, qint64>> progress_;
  int upload_progress_ = 0;
  QByteArray served_;
};

TEST_F(NetworkTransferTest, SplitUploadSendsTheFileThenTheTask) {
  ASSERT_TRUE(service_);
  StartProvider();
  const QString audio = service_->folder() + "/vocals.wav";
  ASSERT_TRUE(WriteFile(audio, served_));
  emit hub_->SnReqUploadFileByNet(service_->base_url() + "/utils/", audio,
                                  NetworkProvider::UPLOAD_VOCAL_SPLIT, "md5-a");
  EXPECT_EQ(Ended(), R"(uploaded:md5-a|{"status":202})");
  EXPECT_GT(upload_progress_, 0);
  const QJsonObject request = service_->Requests().last().toObject();
  EXPECT_TRUE(request.value("headers")["content-type"].toString().startsWith(
      "multipart/form-data;boundary="));
  EXPECT_EQ(request.value("headers")["partnerid"], "656");
  const QJsonArray parts = request.value("parts").toArray();
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0]["disposition"], R"(form-data; name="file";filename="vocals.wav")");
  EXPECT_EQ(parts[0]["other_headers"].toArray().size(), 0);
  EXPECT_EQ(parts[0]["sha256"], QString::fromLatin1(Sha256(served_)));
  EXPECT_EQ(parts[1]["disposition"], R"(form-data; name="task")");
  EXPECT_EQ(parts[1]["text"], "wavsplit");
}

TEST_F(NetworkTransferTest, CrashReportIsOneDumpPartWithTheDebugItemAppended) {
  ASSERT_TRUE(service_);
  StartProvider();
  const QString dump = service_->folder() + "/crash.dmp";
  ASSERT_TRUE(WriteFile(dump, "dump bytes"));
  service_->Script("/diag/upload", {{"body", ""}});
  emit hub_->SnReqUploadFileByNet(service_->base_url() + "/diag/upload?app=cantiva", dump,
                                  NetworkProvider::UPLOAD_CRASH_REPORT, dump);
  EXPECT_EQ(Ended(), "uploaded:" + dump + "|");
  const QJsonObject request = service_->Requests().last().toObject();
  EXPECT_EQ(request.value("raw_query"), "app=cantiva&debug=true");
  const QJsonArray parts = request.value("parts").toArray();
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0]["disposition"], R"(form-data; name="dump";filename="crash.dmp")");
}

TEST_F(NetworkTransferTest, TooManyTasksIsItsOwnReplyOnlyForCloudTasks) {
  ASSERT_TRUE(service_);
  StartProvider();
  const QString audio = service_->folder() + "/vocals.wav";
  ASSERT_TRUE(WriteFile(audio, "riff"));
  service_->Script("/", {{"status", 429}});
  const struct {
    NetworkProvider::UPLOAD_TYPE type;
    const char* reply;
  } cases[] = {{NetworkProvider::UPLOAD_VOCAL_TO_MIDI, "limit:id"},
               {NetworkProvider::UPLOAD_VOCAL_SPLIT, "limit:id"},
               {NetworkProvider::UPLOAD_CRASH_REPORT, "upload-fail:id"}};
  for (const auto& c : cases) {
    events_.clear();
    emit hub_->SnReqUploadFileByNet(service_->base_url() + "/utils/", audio, c.type, "id");
    EXPECT_EQ(Ended(), c.reply) << c.type;
    EXPECT_EQ(events_.size(), 1);
  }
}

TEST_F(NetworkTransferTest, UnreadableUploadFails) {
  ASSERT_TRUE(service_);
  StartProvider();
  emit hub_->SnReqUploadFileByNet(service_->base_url() + "/utils/",
                                  service_->folder() + "/none.wav",
                                  NetworkProvider::UPLOAD_VOCAL_TO_MIDI, "id");
  EXPECT_EQ(Ended(), "upload-fail:id");
  EXPECT_TRUE(service_->Requests().isEmpty());
}

TEST_F(NetworkTransferTest, DownloadCutOffHalfWayResumesByteIdentical) {
  ASSERT_TRUE(service_);
  Serve();
  service_->Script("/files/", {{"cut_unranged_after_bytes", kServedSize / 2}});
  StartProvider();
  const QString target = service_->folder() + "/copy.bin";
  Download(target);
  EXPECT_EQ(Ended(), "download-fail:md5-1|下载失败，请稍后重试");
  const qint64 kept = QFileInfo(target).size();
  ASSERT_GT(kept, 0);
  ASSERT_LE(kept, kServedSize / 2);

  Download(target);
  EXPECT_EQ(Ended(), "downloaded:md5-1|" + target);
  EXPECT_EQ(events_.first(),
            QString("start:%1|md5-1").arg(NetworkProvider::DOWNLOAD_MATERIAL_AUDITION));
  EXPECT_EQ(events_.value(1), "progress");
  EXPECT_EQ(Sha256(ReadFile(target)), Sha256(served_));
  const QJsonObject last = service_->Requests().last().toObject();
  EXPECT_EQ(last.value("headers")["range"], QString("bytes=%1-").arg(kept));
  ASSERT_FALSE(progress_.isEmpty());
  EXPECT_GT(progress_.first().first, kept);
  for (qsizetype i = 1; i < progress_.size(); ++i) {
    EXPECT_GE(progress_[i].first, progress_[i - 1].first);
  }
  EXPECT_EQ(progress_.last(), qMakePair(kServedSize, kServedSize));
}

TEST_F(NetworkTransferTest, CompleteFileIsNotTransferredAgain) {
  ASSERT_TRUE(service_);
  Serve();
  StartProvider();
  const QString target = service_->folder() + "/copy.bin";
  ASSERT_TRUE(WriteFile(target, served_));
  Download(target);
  EXPECT_EQ(Ended(), "downloaded:md5-1|" + target);
  EXPECT_EQ(progress_, (QList<QPair<qint64, qint64>>{{kServedSize, kServedSize}}));
  // Only the header probe reached the service.
  EXPECT_EQ(service_->RequestsTo("/files/").size(), 1);
}

TEST_F(NetworkTransferTest, WithoutRangeSupportAShorterFileIsRewritten) {
  ASSERT_TRUE(service_);
  StartProvider();
  const QString target = service_->folder() + "/update.json";
  ASSERT_TRUE(WriteFile(target, "stale"));
  Download(target, "/version/update");
  EXPECT_EQ(Ended(), "downloaded:md5-1|" + target);
  EXPECT_EQ(ReadFile(target), "{}");
  EXPECT_FALSE(service_->Requests().last()["headers"].toObject().contains("range"));
  EXPECT_FALSE(service_->Requests().last()["headers"].toObject().contains("partnerid"));
}

TEST_F(NetworkTransferTest, FailuresReportTheFixedText) {
  ASSERT_TRUE(service_);
  Serve();
  StartProvider();
  ASSERT_TRUE(QDir(service_->folder()).mkdir("sub"));
  const QString outside = service_->folder() + "/sub/../../escape.bin";
  for (const QString& target : {service_->folder() + "/missing-folder/x.bin", outside}) {
    Download(target);
    EXPECT_EQ(Ended(), "download-fail:md5-1|下载失败，请稍后重试") << target.toStdString();
  }
  Download(service_->folder() + "/copy.bin", "/files/absent.bin");
  EXPECT_EQ(Ended(), "download-fail:md5-1|下载失败，请稍后重试");
  EXPECT_FALSE(QFile::exists(service_->folder() + "/../escape.bin"));
}

// An error answer's body is no file content: the target stays as it was, whether there was
// none or an older one.
TEST_F(NetworkTransferTest, AnErrorAnswerLeavesTheTargetAsItWas) {
  ASSERT_TRUE(service_);
  Serve();
  service_->Script("/files/", {{"status", 404}, {"body", "<html>not found</html>"}});
  StartProvider();
  const QString target = service_->folder() + "/copy.bin";
  for (const std::optional<QByteArray>& before :
       {std::optional<QByteArray>(), std::optional<QByteArray>("older content")}) {
    QFile::remove(target);
    if (before) {
      ASSERT_TRUE(WriteFile(target, *before));
    }
    Download(target);
    EXPECT_EQ(Ended(), "download-fail:md5-1|下载失败，请稍后重试");
    EXPECT_EQ(QFile::exists(target), before.has_value());
    if (before) {
      EXPECT_EQ(ReadFile(target), *before);
    }
  }
}

}  // namespace
}  // namespace cantiva::test
