// The local application service's request and multipart readers, on crafted bytes.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QTest>

#include "http_message.h"
#include "http_server.h"
#include "multipart_form.h"

namespace cantiva::app_service {
namespace {

using State = RequestParser::State;

// One call of Feed on a new parser: the bytes given and the state it must return. The name is
// printed on failure.
struct FeedCase {
  const char* name;
  QByteArray bytes;
  State state;
};

TEST(RequestParser, RequestsTooLargeToHoldAreRefusedBeforeTheyArrive) {
  // 70 * 1024 bytes of one header value with no blank line after it, so the parser must refuse by
  // size without waiting for the end of the head.
  const QByteArray endless_header = "GET / HTTP/1.1\r\nX: " + QByteArray(70 * 1024, 'a');
  // "hi" completes a length of 2 but leaves one byte missing for 3. An announced body of
  // kMaxBodyBytes is still awaited; one byte more is refused from the head alone, before any body
  // arrives.
  const FeedCase cases[] = {
      {"complete", "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi", State::kComplete},
      {"body still coming", "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nhi", State::kIncomplete},
      {"head that never ends", endless_header, State::kHeadTooLarge},
      {"head that ends too late", endless_header + "\r\n\r\n", State::kHeadTooLarge},
      {"body announced too large",
       "POST /a HTTP/1.1\r\nContent-Length: " +
           QByteArray::number(RequestParser::kMaxBodyBytes + 1) + "\r\n\r\n",
       State::kBodyTooLarge},
      {"largest body announced",
       "POST /a HTTP/1.1\r\nContent-Length: " + QByteArray::number(RequestParser::kMaxBodyBytes) +
           "\r\n\r\n",
       State::kIncomplete},
  };
  for (const FeedCase& c : cases) {
    RequestParser parser;
    EXPECT_EQ(parser.Feed(c.bytes), c.state) << c.name;
  }
}

// The service answers what it refuses with the status that names why.
TEST(HttpServer, AnswersTooLargeRequestsWith431And413) {
  HttpServer server([](const HttpRequestMessage&) { return HttpReplyMessage::Json("{}"); });
  // Port 0 lets the system pick a free port, which port() then reports.
  ASSERT_TRUE(server.Listen(0));
  // Sends raw bytes and returns the first line of the answer, or an empty array if connecting
  // fails or no answer comes in time.
  const auto statusLine = [&](const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    if (!socket.waitForConnected(5000)) return QByteArray();
    socket.write(request);
    QByteArray answer;
    // Waits with the event loop running, which a server on this same thread needs in order to
    // answer. A closed connection ends the wait as well.
    const bool answered = QTest::qWaitFor(
        [&] {
          answer += socket.readAll();
          return answer.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    return answered ? answer.left(answer.indexOf("\r\n")) : QByteArray();
  };
  EXPECT_EQ(statusLine("GET / HTTP/1.1\r\nX: " + QByteArray(70 * 1024, 'a')),
            "HTTP/1.1 431 Request Header Fields Too Large");
  // The length does not fit in 32 bits, and no body is sent: the answer has to come from the
  // announcement.
  EXPECT_EQ(statusLine("POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n"),
            "HTTP/1.1 413 Content Too Large");
  // An ordinary request still gets through after two refusals.
  EXPECT_EQ(statusLine("GET / HTTP/1.1\r\n\r\n"), "HTTP/1.1 200 OK");
}

// A part whose blank line is followed at once by the delimiter is empty, and the parts after it
// are read as sent.
TEST(ParseMultipart, AnEmptyPartEndsAtItsDelimiter) {
  const QByteArray body =
      "--b\r\nContent-Disposition: form-data; name=\"empty\"\r\n\r\n"
      "\r\n--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.wav\"\r\n"
      "Content-Type: audio/wav\r\n\r\nRIFF\r\n--b--\r\n";
  // The boundary b makes "--b" the delimiter and "--b--" the end.
  const auto parts = ParseMultipart("multipart/form-data; boundary=b", body);
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].name, "empty");
  EXPECT_EQ(parts[0].body, "");
  EXPECT_EQ(parts[1].filename, "a.wav");
  // Content-Disposition is taken apart into name and filename; the other header lines are kept as
  // sent.
  EXPECT_EQ(parts[1].other_headers, QList<QByteArray>{"Content-Type: audio/wav"});
  EXPECT_EQ(parts[1].body, "RIFF");

  // Here the delimiter directly follows the blank line, so no line break of its own precedes it. A
  // search for "\r\n--b" starting after the blank line would miss it and swallow the next part.
  const QByteArray touching =
      "--b\r\nContent-Disposition: form-data; name=\"empty\"\r\n\r\n--b\r\n"
      "Content-Disposition: form-data; name=\"next\"\r\n\r\nvalue\r\n--b--\r\n";
  const auto tight = ParseMultipart("multipart/form-data; boundary=b", touching);
  ASSERT_EQ(tight.size(), 2);
  EXPECT_EQ(tight[0].body, "");
  EXPECT_EQ(tight[1].name, "next");
  EXPECT_EQ(tight[1].body, "value");
}

}  // namespace
}  // namespace cantiva::app_service
