/*
 * Tests the render diagnosis, which gathers error lines, runs a ping, reports the text to the
 * analytics server and asks for rendering to restart. DiagnosisRig supplies what the centre
 * depends on: a clock, a ping program, an account and a listener for restart requests. Tests of
 * lines and throttling use a ping that exits at once and look at the centre directly; the report
 * tests use one that must be killed and read the result at the sink. The diagnosis works on the
 * global thread pool, so the tests wait for the pool before they look.
 */
#include "models/telemetry/diagnosis_center.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <chrono>
#include <memory>

#include "analytics/sdk_recorder.h"
#include "models/account/user_account.h"
#include "models/hub/model_provider.h"
#include "models/rendering/work_rendering_event.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/telemetry/ping_probe.h"
#include "shell_fixtures.h"
#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

using namespace std::chrono_literals;
using Request = WorkRenderingRequestEvent;

constexpr char kUnionId[] = "union-9";
constexpr char kEndpoint[] = "127.0.0.1:5020";
constexpr char kPingStart[] = "------------ping start--------------\n";
constexpr char kPingEnd[] = "\n------------ping end--------------";
// Prints its arguments' count and first argument, then waits far beyond the limit, in its
// own process (no child left behind when killed), before a last line that a killed ping
// never prints.
constexpr char kSleepingPing[] =
    "#!/bin/bash\necho pong\necho \"$#:$1\"\nread -r -t 30 _\necho late\n";
constexpr char kSilentPing[] = "#!/bin/sh\nexit 0\n";
// Far below the 30 seconds the sleeping script waits, so the kill is certain to come first and the
// test stays short.
constexpr auto kShortPingLimit = 300ms;

// A render diagnosis on a clock the test moves, with a fake "ping" first on PATH, its
// restart requests recorded and the signed-in user's union id set.
class DiagnosisRig {
 public:
  // The script is closed before it is made executable, because a file still open for writing
  // cannot be run. PATH belongs to the whole process, so the old value is kept for the destructor,
  // and its entries stay behind the fake folder.
  explicit DiagnosisRig(const char* ping_script) : saved_path_(qgetenv("PATH")) {
    QFile ping(bin_.filePath("ping"));
    EXPECT_TRUE(ping.open(QIODevice::WriteOnly));
    ping.write(ping_script);
    ping.close();
    ping.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin_.path().toUtf8() + ":" + saved_path_);
    account_.setTunevaleUnionId(kUnionId);
    diagnosis_.set_default_endpoint(kEndpoint);
    diagnosis_.set_ping_timeout(kShortPingLimit);
    QObject::connect(ModelProvider::instance(), &ModelProvider::SnReqRenderingByWorkRendering,
                     &receiver_, [this](const Request& request) { requests_.append(request); });
  }
  // Pool work may still use the members and look up ping, so it has to end before PATH is put back
  // and the members go.
  ~DiagnosisRig() {
    QThreadPool::globalInstance()->waitForDone();
    qputenv("PATH", saved_path_);
  }

  // Runs a diagnosis to its end.
  void Diagnose() {
    diagnosis_.StartDiagnosis();
    QThreadPool::globalInstance()->waitForDone();
  }

  QTemporaryDir bin_;
  QByteArray saved_path_;
  std::chrono::steady_clock::time_point now_{};
  // Declared after now_, which its clock reads; members are built in the order of declaration, so
  // the clock has a value from the start. The same holds for account_ and the override that points
  // to it.
  DiagnosisCenter diagnosis_{[this] { return now_; }};
  UserAccount account_{nullptr, &QDateTime::currentDateTime};
  ScopedInstanceOverride<UserAccount> scoped_account_{&account_};
  QObject receiver_;
  QList<Request> requests_;
};

class DiagnosisCenterTest : public ::testing::Test {
 protected:
  // Drops the header by finding "time: ", then the end of that line, and taking what follows. It
  // needs a text that still has the header.
  QString Lines() const {
    const QString text = rig_.diagnosis_.diagnosis();
    return text.mid(text.indexOf("\n", text.indexOf("time: ")) + 1);
  }
  // Tells the two kinds of restart apart by the clear-cache parameter: a user's diagnosis sets it,
  // a restart from RetryConnect does not.
  int AutomaticRestarts() const {
    return static_cast<int>(
        std::count_if(rig_.requests_.begin(), rig_.requests_.end(), [](const Request& request) {
          return !request.getParameter().value(rendering_keys::kClearCache).toBool();
        }));
  }

  sensors_analytics::SdkRecorder recorder_;
  DiagnosisRig rig_{kSilentPing};
};

TEST_F(DiagnosisCenterTest, EachCodeIsWrittenOnceWhateverDigitsTheTextHolds) {
  // 1 occurs in 13, 2 in the header's year.
  for (int code : {13, 1, 13, 2}) rig_.diagnosis_.RetryConnect(code);
  EXPECT_EQ(Lines(), "grpc error code: 13;\ngrpc error code: 1;\ngrpc error code: 2;\n");
}

TEST_F(DiagnosisCenterTest, ElevenLinesAreWrittenInARunEvenAcrossReports) {
  // Codes 1 to 11 fill the limit and 12 is refused. The report empties the text but does not give
  // the lines back, so both later writes leave it empty.
  for (int code = 1; code <= 12; ++code) rig_.diagnosis_.RetryConnect(code);
  EXPECT_EQ(Lines().count('\n'), DiagnosisCenter::kMaxLines);
  EXPECT_FALSE(Lines().contains("code: 12;"));
  rig_.Diagnose();
  rig_.diagnosis_.RetryConnect(13);
  rig_.diagnosis_.WriteLog("后来的一行");
  EXPECT_EQ(rig_.diagnosis_.diagnosis(), "");
}

TEST_F(DiagnosisCenterTest, AutomaticRestartsNeedSixtyOneSecondsBetweenThem) {
  // The clock starts at the centre's creation: 60.9 seconds is too early and 61.0 is enough, after
  // which another 60.9 is too early again. The second call restarts although code 14 is already
  // written, so the once-per-code rule limits lines and not restarts.
  rig_.now_ += 60900ms;
  rig_.diagnosis_.RetryConnect(14);
  EXPECT_EQ(AutomaticRestarts(), 0);
  rig_.now_ += 100ms;
  rig_.diagnosis_.RetryConnect(14);
  EXPECT_EQ(AutomaticRestarts(), 1);
  rig_.now_ += 60900ms;
  rig_.diagnosis_.RetryConnect(14);
  EXPECT_EQ(AutomaticRestarts(), 1);
  EXPECT_EQ(rig_.diagnosis_.restarts(), 1);
}

TEST_F(DiagnosisCenterTest, TheUsersDiagnosisRestartsWithClearingOutsideTheThrottle) {
  rig_.Diagnose();
  ASSERT_EQ(rig_.requests_.size(), 1);
  const Request& restart = rig_.requests_[0];
  EXPECT_EQ(restart.getType(), Request::ChangeUrl);
  EXPECT_TRUE(restart.getParameter().value(rendering_keys::kClearCache).toBool());
  for (const char* key :
       {rendering_keys::kBaseMetaUrl, rendering_keys::kAdditionMetaUrl, rendering_keys::kWaveUrl}) {
    EXPECT_EQ(restart.getParameter().value(key).toString(), kEndpoint) << key;
  }
  // The counter covers automatic restarts, so the one the user asked for leaves it at zero.
  EXPECT_EQ(rig_.diagnosis_.restarts(), 0);
  // The throttle still counts from the centre's creation.
  rig_.now_ += DiagnosisCenter::kRestartInterval;
  rig_.diagnosis_.RetryConnect(14);
  EXPECT_EQ(AutomaticRestarts(), 1);
}

struct HostCase {
  const char* endpoint;
  const char* host;
};

class EndpointHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(EndpointHostTest, TakesTheHostAloneAndNothingThatReadsAsAnOption) {
  EXPECT_EQ(EndpointHost(GetParam().endpoint), GetParam().host);
}

// The brackets of an IPv6 address are removed with the port. "-f:5020" gives an empty host,
// because ping would take "-f" for an option.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, EndpointHostTest,
    ::testing::Values(HostCase{"synth.example.invalid:5020", "synth.example.invalid"},
                      HostCase{"127.0.0.1:5020", "127.0.0.1"}, HostCase{"[::1]:5020", "::1"},
                      HostCase{"-f:5020", ""}, HostCase{"", ""}));

// The report as the analytics server receives it.
class DiagnosisReportTest : public test::WithAnalyticsSink {
 protected:
  // Checks the type and the user id of each record on the way, so a caller has just the texts left
  // to compare.
  QStringList LogContents() const {
    QStringList contents;
    for (const QJsonObject& record : SinkEvents("log_info")) {
      const QJsonObject properties = record.value("properties").toObject();
      EXPECT_EQ(properties.value("log_type").toString(), "render_diagnosis");
      EXPECT_EQ(properties.value("which_user_id").toString(), kUnionId);
      contents.append(properties.value("log_content").toString());
    }
    return contents;
  }

  std::unique_ptr<DiagnosisRig> rig_ = std::make_unique<DiagnosisRig>(kSleepingPing);
};

TEST_F(DiagnosisReportTest, ReportsTheTextAndTheKilledPingsOutputThenStartsAfresh) {
  rig_->diagnosis_.RetryConnect(14);
  rig_->Diagnose();
  const QString ping_section = kPingStart + QString("pong\n1:127.0.0.1\n") + kPingEnd;
  QStringList contents = LogContents();
  ASSERT_EQ(contents.size(), 1);
  const QRegularExpressionMatch header =
      QRegularExpression("^log file\ntime: ([^\n]+)\n").match(contents[0]);
  ASSERT_TRUE(header.hasMatch()) << contents[0].toStdString();
  EXPECT_TRUE(QDateTime::fromString(header.captured(1), Qt::TextDate).isValid())
      << header.captured(1).toStdString();
  // Comparing everything after the matched header as a whole also catches stray lines between the
  // errors and the ping section.
  EXPECT_EQ(contents[0].mid(header.capturedLength()), "grpc error code: 14;\n" + ping_section);
  EXPECT_EQ(rig_->diagnosis_.diagnosis(), "");

  // The next report has no header; a code seen before the last report counts again.
  rig_->diagnosis_.RetryConnect(14);
  rig_->Diagnose();
  contents = LogContents();
  ASSERT_EQ(contents.size(), 2);
  EXPECT_EQ(contents[1], "grpc error code: 14;\n" + ping_section);
}

}  // namespace
}  // namespace cantiva
