/*
 * Runs a real login dialog against a test service and plays the browser, a stranger and idle
 * clients over loopback sockets. Open() starts the dialog, whose login address UrlRecorder
 * catches. Redirect() and State() take the listener's port and the one-time state back out of that
 * address, so they give nothing until the dialog has opened one. Send() then talks to the
 * listener, and the tests look at the bytes returned, the tokens in account_ and the finished
 * signal. Dialog, listener and most clients share this process, so waits must keep the event loop
 * turning.
 */
#include "view/dialog/login/login_new_dialog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <list>

#include "manual_ui_clock.h"
#include "network_fixture.h"
#include "url_recorder.h"
#include "view/common/toast/cv_toast.h"

namespace cantiva::test {
namespace {

// Has the length and alphabet of a real state, so only a comparison with the started login's state
// can refuse it.
constexpr char kWrongState[] = "fedcba9876543210fedcba9876543210";
// An account with no rights of its own, to connect as another user.
constexpr uid_t kNobody = 65534;

// What a client got back on one connection, read until the listener closed it.
struct Exchange {
  QByteArray received;
  // Stays false when the connection was still up after the five second wait.
  bool closed = false;
};

class LoginNewDialogTest : public NetworkFixture {
 protected:
  // Runs before the members are destroyed, so the dialog goes while the toast and URL recorder
  // still exist. If the dialog is already gone, the QPointer is null and the delete does nothing.
  ~LoginNewDialogTest() override { delete dialog_; }

  // The spy is attached before open(), so a finish during opening would be counted too. A test
  // passes its own draw to decide which ports the listener tries.
  void Open(LocalTokenListener::PortDraw draw = &LocalTokenListener::RandomPort) {
    dialog_ = new LoginNewDialog(nullptr, std::move(draw));
    finished_ = std::make_unique<QSignalSpy>(dialog_.data(), &QDialog::finished);
    dialog_->open();
  }

  QUrl Redirect() const {
    if (urls_.urls().isEmpty()) return {};
    return QUrl(QUrlQuery(urls_.urls().last()).queryItemValue("redirect", QUrl::FullyDecoded));
  }
  QString State() const { return Redirect().path().mid(1); }

  // Sends |pieces| one after another on a new connection to the listener and reads what
  // comes back until the connection is closed.
  Exchange Send(const QList<QByteArray>& pieces) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, Redirect().port());
    EXPECT_TRUE(WaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
    // The flush and the pause let each piece travel before the next is written, so that the
    // listener has to cope with a request arriving in parts.
    for (const QByteArray& piece : pieces) {
      socket.write(piece);
      socket.flush();
      QTest::qWait(50);
    }
    Exchange exchange;
    // Bytes are collected on every poll, because an answer may arrive in several reads before the
    // connection closes.
    exchange.closed = WaitFor(
        [&] {
          exchange.received += socket.readAll();
          return socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    exchange.received += socket.readAll();
    return exchange;
  }

  // The target goes out unescaped, so a test controls the exact bytes of the request line.
  QByteArray Line(const QString& target) const {
    return "GET " + target.toUtf8() + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
  }

  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  UrlRecorder urls_;
  QPointer<LoginNewDialog> dialog_;
  std::unique_ptr<QSignalSpy> finished_;
};

TEST_F(LoginNewDialogTest, BrowserSignInThroughTheServiceStoresTheConfiguredPair) {
  ASSERT_TRUE(service_);
  Open();
  ASSERT_EQ(urls_.urls().size(), 1);
  const QString url = urls_.urls().at(0).toString();
  const QString prefix = service_->base_url() + "/union/login/?redirect=http://127.0.0.1:";
  ASSERT_TRUE(url.startsWith(prefix)) << url.toStdString();
  const int port = Redirect().port();
  EXPECT_GE(port, 10001);
  EXPECT_LE(port, 65533);
  // Comparing the whole address shows that nothing follows the state, and that the redirect is put
  // into the query unescaped.
  EXPECT_EQ(url, prefix + QString::number(port) + "/" + State());
  EXPECT_EQ(State().size(), 32);

  // The browser: the service's page sends it back to the listener.
  QNetworkAccessManager browser;
  QNetworkRequest request{QUrl(url)};
  // Lets the client follow the service's redirect to the plain http listener by itself, as a
  // browser would.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = browser.get(request);
  ASSERT_TRUE(WaitFor([&] { return reply->isFinished(); }, 20000));
  EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
  // This text is part of the listener's own page, so the redirect was followed to its end.
  EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains(QString::fromUtf8("认证成功")));
  reply->deleteLater();
  ASSERT_TRUE(WaitFor([&] { return finished_->count() == 1; }, 5000));
  EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Accepted);
  EXPECT_EQ(account_.getTunevaleAccessToken(), kPlatformAccess);
  EXPECT_EQ(account_.getTunevaleRefreshToken(), kPlatformRefresh);
}

TEST_F(LoginNewDialogTest, AnswersTheTokenRequestExactlyOnce) {
  ASSERT_TRUE(service_);
  Open();
  // The second parameter is called x on purpose: the refresh token is recognised by its position,
  // not by its name.
  const Exchange exchange = Send({Line("/" + State() + "/?token=A&x=R")});
  ASSERT_TRUE(exchange.closed);
  EXPECT_EQ(account_.getTunevaleAccessToken(), "A");
  EXPECT_EQ(account_.getTunevaleRefreshToken(), "R");

  const qsizetype head_end = exchange.received.indexOf("\r\n\r\n");
  ASSERT_GT(head_end, 0);
  const QStringList head = QString::fromLatin1(exchange.received.left(head_end)).split("\r\n");
  // Skips the four bytes of the blank line that ends the head.
  const QByteArray page = exchange.received.mid(head_end + 4);
  // The status line and four headers; an added or dropped header fails here before the indexed
  // checks.
  ASSERT_EQ(head.size(), 5);
  EXPECT_EQ(head.at(0), "HTTP/1.1 200 OK");
  EXPECT_TRUE(head.at(1).startsWith("Date:")) << head.at(1).toStdString();
  EXPECT_EQ(head.at(2), "Server:cantiva3_local_server;charset=UTF-8");
  EXPECT_EQ(head.at(3), "Content-type:text/html");
  EXPECT_EQ(head.at(4), "Content-length:" + QString::number(page.size()));
  const QString text = QString::fromUtf8(page);
  // A Chinese character is one UTF-16 unit in the text but three bytes in UTF-8. The page is
  // therefore longer than its text, which proves that the Content-length above counts bytes and
  // not characters.
  EXPECT_LT(text.size(), page.size());
  for (const char* part :
       {"Authorization Successful", "认证成功", "你可以关闭此页面并返回 Tunevale·Cantiva"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  }
  ASSERT_TRUE(WaitFor([&] { return finished_->count() == 1; }, 5000));
  EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Accepted);

  // The listener stops after its one answer, so a later connection is refused outright instead of
  // being accepted and dropped.
  QTcpSocket second;
  second.connectToHost(QHostAddress::LocalHost, Redirect().port());
  EXPECT_TRUE(WaitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }, 5000));
  EXPECT_EQ(second.error(), QAbstractSocket::ConnectionRefusedError);
}

TEST_F(LoginNewDialogTest, RequestsWithoutTheStartedLoginsPairGetNothing) {
  ASSERT_TRUE(service_);
  Open();
  const QString state = State();
  // In order: no second parameter, an empty access token, no state, a foreign state, and a line
  // one byte over the limit that never ends.
  const QList<QByteArray> refused = {
      Line("/" + state + "/?token=A"),
      Line("/" + state + "/?token=&r=R"),
      Line("/?token=A&r=R"),
      Line(QString("/") + kWrongState + "/?token=A&r=R"),
      QByteArray(LocalTokenListener::kMaxRequestLineBytes + 1, 'a'),
  };
  // One listener serves the whole loop, so each refusal must close only its own connection and
  // leave the login waiting.
  for (const QByteArray& request : refused) {
    const Exchange exchange = Send({request});
    EXPECT_TRUE(exchange.closed) << request.left(60).toStdString();
    EXPECT_TRUE(exchange.received.isEmpty()) << request.left(60).toStdString();
  }
  EXPECT_TRUE(account_.getTunevaleAccessToken().isEmpty());
  EXPECT_EQ(finished_->count(), 0);

  // The cut after nine bytes falls inside the state ("GET /" and four characters), so the listener
  // must join the parts before judging. The value a=b ends at its second equals sign, which leaves
  // "a".
  const QByteArray good = Line("/" + state + "/?token=a=b&r=c");
  const Exchange split = Send({good.left(9), good.mid(9)});
  EXPECT_TRUE(split.received.startsWith("HTTP/1.1 200 OK"));
  EXPECT_EQ(account_.getTunevaleAccessToken(), "a");
  EXPECT_EQ(account_.getTunevaleRefreshToken(), "c");
}

// Another user of the machine reads the port and the state from the browser's command line.
TEST_F(LoginNewDialogTest, AConnectionFromAnotherUserGetsNothingAndSignsNothingIn) {
  ASSERT_TRUE(service_);
  ASSERT_EQ(geteuid(), 0u) << "connecting as another user needs the tests to run as root";
  Open();
  // Request and port are prepared before the fork, because the child must not allocate memory.
  const QByteArray request = Line("/" + State() + "/?token=EVIL&refresh=EVIL2");
  const quint16 port = static_cast<quint16>(Redirect().port());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only system calls from here on: the child of a threaded process.
    alarm(20);
    // The group has to change first: once the user is no longer root, setgid would be denied. The
    // exit codes tell the failures apart: 2 for the identity, 3 for the connection, 4 for a
    // received byte.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(3);
    // MSG_NOSIGNAL turns a write to an already closed connection into an error return instead of a
    // killing SIGPIPE.
    send(socket, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
    char byte;
    // Closed unanswered: the read ends (or is reset) without a byte.
    _exit(recv(socket, &byte, 1, 0) <= 0 ? 0 : 4);
  }
  int status = 0;
  // Polls with WNOHANG because the listener lives in this process; a blocking waitpid would keep
  // it from ever serving the child.
  ASSERT_TRUE(WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, 20000));
  // False when the alarm killed the child, which means the listener left it hanging.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  QTest::qWait(100);
  EXPECT_TRUE(account_.getTunevaleAccessToken().isEmpty());
  EXPECT_EQ(finished_->count(), 0);

  // The user's own browser still signs in.
  const Exchange own = Send({Line("/" + State() + "/?token=A&r=R")});
  EXPECT_TRUE(own.received.startsWith("HTTP/1.1 200 OK"));
  EXPECT_EQ(account_.getTunevaleAccessToken(), "A");
}

TEST_F(LoginNewDialogTest, IdleConnectionIsClosedAfterThirtySeconds) {
  ASSERT_TRUE(service_);
  Open();
  // Installed after the dialog, so only the connection's deadline runs on it.
  ManualUiClock clock;
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, Redirect().port());
  ASSERT_TRUE(WaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
  socket.write("GET /");
  // Gives the listener time to accept the connection and start its deadline before the manual
  // clock moves.
  QTest::qWait(100);
  // Goes to one millisecond before the deadline, where the connection must still be up; the single
  // millisecond after it must close it.
  clock.Advance(LocalTokenListener::kConnectionTimeoutMs - 1);
  QTest::qWait(100);
  EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
  clock.Advance(1);
  EXPECT_TRUE(WaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
  EXPECT_TRUE(socket.readAll().isEmpty());
}

TEST_F(LoginNewDialogTest, AllDrawnPortsBusyTellsTheUserAndOpensNothing) {
  ASSERT_TRUE(service_);
  // A list, because QTcpServer can be neither copied nor moved. The servers hold their ports until
  // the test ends.
  std::list<QTcpServer> busy;
  QList<quint16> ports;
  for (int i = 0; i < LocalTokenListener::kPortTries; ++i) {
    QTcpServer& server = busy.emplace_back();
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    ports.append(server.serverPort());
  }
  // Hands out the occupied ports one by one. The list being empty afterwards proves that the
  // dialog really tried kPortTries ports before giving up.
  Open([&ports] { return ports.isEmpty() ? quint16(0) : ports.takeFirst(); });
  EXPECT_TRUE(ports.isEmpty());
  EXPECT_TRUE(urls_.urls().isEmpty());
  EXPECT_EQ(toast_.findChild<QLabel*>("content_text")->text(),
            QString::fromUtf8("登录失败，请重新尝试～"));
  // The dialog stays open after the failure, so the user can still act on the message.
  EXPECT_EQ(finished_->count(), 0);
}

TEST_F(LoginNewDialogTest, CancelRejectsAndClosesTheListener) {
  ASSERT_TRUE(service_);
  Open();
  // Read before the click, so that the same port can be tried once the dialog has finished.
  const int port = Redirect().port();
  QTest::mouseClick(dialog_->findChild<QWidget*>("cancel_bt"), Qt::LeftButton);
  ASSERT_EQ(finished_->count(), 1);
  EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Rejected);
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  EXPECT_TRUE(WaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
  EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

}  // namespace
}  // namespace cantiva::test
