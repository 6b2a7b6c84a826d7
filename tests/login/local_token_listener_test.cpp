// The sign-in listener serves only connections it can tell are the user's own.
#include "view/dialog/login/local_token_listener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <string>
#include <vector>

namespace cantiva::test {
namespace {

// Upper bound in milliseconds for the connection and for the listener to close it; a passing run
// need not use it up.
constexpr int kWaitMs = 5000;
// Written without its line ending, because the handler gets the line stripped and the test
// compares it exactly.
constexpr char kRequestLine[] = "GET /state/?token=A&r=R HTTP/1.1";
constexpr char kReply[] = "HTTP/1.1 200 OK\r\n\r\n";

// One outcome of the owner lookup; an empty owner means that it could not be determined.
struct OwnerCase {
  const char* name;
  std::optional<uid_t> owner;
  bool served;
};

TEST(LocalTokenListenerTest, ServesAConnectionOnlyWhenItsOwnerIsKnownToBeTheUser) {
  const OwnerCase cases[] = {
      {"the user's own", geteuid(), true},
      {"another user's", geteuid() + 1, false},
      {"an owner the kernel cannot tell", std::nullopt, false},
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> handled;
    QList<int> looked_up;
    LocalTokenListener listener(
        [&handled](const QByteArray& line) {
          handled.push_back(line.toStdString());
          return std::optional<QByteArray>(kReply);
        },
        [&looked_up, &c](int socket) {
          looked_up.append(socket);
          return c.owner;
        },
        nullptr);
    QSignalSpy answered(&listener, &LocalTokenListener::Answered);
    // Port 0 lets the system choose, so the client must ask listener.port() for the real one.
    ASSERT_TRUE(listener.Listen([] { return quint16(0); }));

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listener.port());
    ASSERT_TRUE(client.waitForConnected(kWaitMs));
    client.write(QByteArray(kRequestLine) + "\r\nHost: localhost\r\n\r\n");
    QByteArray received;
    // The listener lives in this same thread, so the wait has to keep the event loop running.
    // Served or refused, the connection ends with the listener closing it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          received += client.readAll();
          return client.state() == QAbstractSocket::UnconnectedState;
        },
        kWaitMs));
    received += client.readAll();

    // The owner is asked for once per connection, also when the answer is a refusal.
    EXPECT_EQ(looked_up.size(), 1);
    // A refused client gets no bytes at all, not even an error reply, and its request does not
    // reach the handler.
    EXPECT_EQ(received.toStdString(), c.served ? kReply : "");
    EXPECT_EQ(handled,
              c.served ? std::vector<std::string>{kRequestLine} : std::vector<std::string>{});
    EXPECT_EQ(answered.count(), c.served ? 1 : 0);
  }
}

}  // namespace
}  // namespace cantiva::test
