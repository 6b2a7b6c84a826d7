/*
 * Drives the chat dock as a user does, by typing, clicking and hovering, and checks the rows,
 * titles, toasts, requests and analytics events that result. The fixture signs an account in and
 * shows the dock; a test then sets the service's replies through Answer or Script before it sends.
 * A question becomes a row at once and its answer a second one, so most tests wait for two rows
 * and read the answer from row 1. Inner widgets are looked up by object name.
 */
#include <QEnterEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "dock_fixture.h"
#include "view/chat/chat_presenter.h"
#include "view/chat/chat_widget.h"
#include "view/chat/item_chat_list_widget.h"

namespace cantiva::test {
namespace {

// Each chatter is an object with one key, its id. Two are listed so that the tests can tell that
// the dock picks the first, c1.
constexpr char kSignInReply[] = R"({"access_token":"a","refresh_token":"r","singers":[],)"
                                R"("chatters":[{"c1":{"name":"小星"}},{"c2":{"name":"其他"}}]})";

// The account is filled, signed in and named before the widget is built, so the dock starts with a
// chatter to talk to. The constructor uses EXPECT because gtest's fatal assertions return from the
// function, which a constructor does not allow.
class ChatDockTest : public DockFixture {
 protected:
  ChatDockTest() {
    EXPECT_TRUE(account_.updateInfoByServerResult(kSignInReply));
    SignIn();
    account_.setTunevaleName("歌手");
    dock_ = std::make_unique<ChatWidget>();
    dock_->InitView();
    dock_->InitData();
    dock_->resize(420, 600);
    dock_->show();
  }

  // Makes the service answer every question with |message|.
  void Answer(const QString& message) {
    // Starts from the current configuration and replaces only the chat entry, so the service's
    // other settings survive.
    QJsonObject config = service_->config();
    config.insert("chat",
                  QJsonObject{{"message", message},
                              {"metadata",
                               QJsonObject{{"TraceId", "t"}, {"MessageId", "m"}, {"VtId", "v"}}}});
    service_->Configure(config);
  }

  QLineEdit* Edit() const { return dock_->findChild<QLineEdit*>("send_et_"); }
  QString Title() const { return dock_->findChild<QLabel*>("title_lb_")->text(); }
  QListWidget* List() const { return dock_->findChild<QListWidget*>("list_widget_"); }
  // The row must already exist: Shown dereferences the result unchecked, so tests wait for the row
  // count first.
  ItemChatListWidget* Row(int index) const {
    return qobject_cast<ItemChatListWidget*>(List()->itemWidget(List()->item(index)));
  }
  QString Shown(int index) const { return Row(index)->findChild<QLabel*>("content_lb_")->text(); }

  // Clears the box first, because key clicks would otherwise add to text left by a refused send.
  void Type(const QString& text) {
    Edit()->clear();
    QTest::keyClicks(Edit(), text);
  }
  void Send(const QString& text) {
    Type(text);
    QTest::keyClick(Edit(), Qt::Key_Return);
  }
  // The count must match exactly; a list that has already grown past it does not satisfy the wait.
  bool WaitForRows(int count) {
    return WaitFor([&] { return List()->count() == count; }, 10000);
  }
  // The service records a request's body as a string inside its own JSON, hence the second parse.
  // With no request yet the result is an empty object, so the caller's comparison fails instead of
  // reading past an empty array.
  QJsonObject LastBody(const QString& path) const {
    const QJsonArray requests = service_->RequestsTo(path);
    if (requests.isEmpty()) return {};
    return QJsonDocument::fromJson(requests.last()["body"].toString().toUtf8()).object();
  }
  // Delivers the enter event straight to the row, so the verdict buttons appear without moving the
  // real pointer.
  static void Hover(QWidget* row) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
  }

  std::unique_ptr<ChatWidget> dock_;
};

TEST_F(ChatDockTest, SendingAsksTheFirstChatterAndShowsTheAnswer) {
  // Ends the test here when there is no service, since the lines below dereference it.
  ASSERT_TRUE(service_);
  Answer("你好呀");
  EXPECT_EQ(Title(), "小星");
  EXPECT_EQ(Edit()->placeholderText(), "发送消息给小星");
  Send("hi");
  ASSERT_TRUE(WaitForRows(2));
  const QJsonObject request = service_->RequestsTo("/chatter/chat").last().toObject();
  EXPECT_EQ(request["headers"]["subpartnerid"], "Chat");
  // Compares the whole object, so an additional field in the request would fail too.
  EXPECT_EQ(LastBody("/chatter/chat"), (QJsonObject{{"chatter", "c1"}, {"text", "hi"}}));
  EXPECT_TRUE(Shown(0).contains("hi"));
  EXPECT_TRUE(Shown(1).contains("你好呀"));
  EXPECT_EQ(Title(), "小星");
  EXPECT_EQ(Edit()->placeholderText(), "发送消息给小星");
  EXPECT_TRUE(Edit()->text().isEmpty());
  EXPECT_EQ(sensor_.events, QStringList{"send_chat:hi"});
}

TEST_F(ChatDockTest, BlanksGoAsAnEmptyTextAndTheSendIconActsAsEnter) {
  ASSERT_TRUE(service_);
  Type("   ");
  QTest::mouseClick(dock_->findChild<QLabel*>("send_lb_"), Qt::LeftButton);
  ASSERT_TRUE(WaitForRows(2));
  // Three blanks count as content when sending, unlike an empty box, yet the text that goes out is
  // empty.
  EXPECT_EQ(LastBody("/chatter/chat")["text"], "");
}

TEST_F(ChatDockTest, EmptyAndWaitingInputsAreRefusedWithTheirTexts) {
  ASSERT_TRUE(service_);
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(ToastText(), "发送内容不能为空哦");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_NORMAL);
  DismissToast();

  // Holds the reply back long enough for the checks below to run while the dock is still waiting.
  service_->Script("/chatter/chat", {{"delay_ms", 1500}});
  Send("first");
  EXPECT_EQ(Title(), "对方正在输入中...");
  EXPECT_EQ(Edit()->placeholderText(), "小星正在回复中，请稍候...");
  // The accepted send emptied the box, so this Enter carries no text: the empty check comes before
  // the waiting check.
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(ToastText(), "发送内容不能为空哦");
  DismissToast();
  Send("second");
  EXPECT_EQ(ToastText(), "等待回复中~");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_NORMAL);
  // A refused send keeps the typed text for another try and adds no row.
  EXPECT_EQ(Edit()->text(), "second");
  EXPECT_EQ(List()->count(), 1);
  ASSERT_TRUE(WaitForRows(2));
  EXPECT_EQ(Title(), "小星");
  EXPECT_EQ(service_->RequestsTo("/chatter/chat").size(), 1);
}

TEST_F(ChatDockTest, ARefusedChatShowsItsTextAndLetsTheUserWriteAgain) {
  ASSERT_TRUE(service_);
  // The reply is valid JSON but carries no message.
  service_->Script("/chatter/chat", {{"body", "{}"}});
  Send("hi");
  // Waits for the toast and the restored title together, so the test does not depend on which
  // comes first.
  ASSERT_TRUE(WaitFor([&] { return !ToastText().isEmpty() && Title() == "小星"; }, 10000));
  EXPECT_EQ(ToastText(), "解析对话失败，请稍后重试~");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_NORMAL);
  EXPECT_EQ(List()->count(), 1);
  EXPECT_EQ(Edit()->placeholderText(), "发送消息给小星");
}

TEST_F(ChatDockTest, ALikeIsSentThenCheckedAndASecondClickTakesItBackLocally) {
  ASSERT_TRUE(service_);
  Send("hi");
  ASSERT_TRUE(WaitForRows(2));
  auto* like = Row(1)->findChild<QPushButton*>("like_btn_");
  EXPECT_FALSE(like->isVisible());
  Hover(Row(1));
  ASSERT_TRUE(like->isVisible());
  QTest::mouseClick(like, Qt::LeftButton);
  // The click alone does not check the button; that waits for the service's answer.
  EXPECT_FALSE(like->isChecked());
  ASSERT_TRUE(WaitFor([&] { return service_->RequestsTo("/report/feedback").size() == 1; }));
  EXPECT_EQ(LastBody("/report/feedback")["Messages"][0]["Feedback"], "喜欢");
  EXPECT_EQ(LastBody("/report/feedback")["TraceId"], "");
  // The service's answer checks the like; a second click before it would ask again.
  ASSERT_TRUE(WaitFor([&] { return like->isChecked(); }, 10000));
  EXPECT_EQ(sensor_.events.last(), "click_like:true");

  QTest::mouseClick(like, Qt::LeftButton);
  EXPECT_FALSE(like->isChecked());
  // Leaves time for a stray request to arrive; the count staying at 1 shows that taking a like
  // back sends nothing.
  QTest::qWait(200);
  EXPECT_EQ(service_->RequestsTo("/report/feedback").size(), 1);
}

TEST_F(ChatDockTest, ARefusedDislikeStaysUncheckedAndShowsItsTextAtTheInformationLevel) {
  ASSERT_TRUE(service_);
  Send("hi");
  ASSERT_TRUE(WaitForRows(2));
  // Set once the answer is in, so only the verdict is refused.
  service_->Script("/report/feedback", {{"body", R"({"Status":"NO"})"}});
  Hover(Row(1));
  auto* dislike = Row(1)->findChild<QPushButton*>("dis_like_btn_");
  QTest::mouseClick(dislike, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !ToastText().isEmpty(); }, 10000));
  EXPECT_FALSE(dislike->isChecked());
  EXPECT_EQ(ToastText(), "参数错误");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_INFO);
  EXPECT_EQ(LastBody("/report/feedback")["Messages"][0]["Feedback"], "不喜欢");
  EXPECT_EQ(sensor_.events.last(), "click_like:false");
}

TEST_F(ChatDockTest, TheWelcomeComesAfterItsDelayWithoutVerdicts) {
  emit chat_service_.SnInsertFirstShowChatMessage();
  // The test clock steps to one millisecond before the delay, then onto it, which pins the exact
  // moment the welcome is inserted.
  clock_.Advance(ChatPresenter::kWelcomeDelayMs - 1);
  EXPECT_EQ(List()->count(), 0);
  clock_.Advance(1);
  ASSERT_EQ(List()->count(), 1);
  EXPECT_TRUE(Shown(0).startsWith(
      "<p style='line-height:25px; width:100% ; white-space: pre-wrap; '>欢迎歌手！\n"
      "（跳着向你跑来）我是宇宙第一美少女小星，"));
  EXPECT_TRUE(Shown(0).endsWith("让我来陪伴你的音乐之旅吧~</p>"));
  Hover(Row(0));
  EXPECT_FALSE(Row(0)->findChild<QPushButton*>("like_btn_")->isVisible());
  EXPECT_FALSE(Row(0)->findChild<QPushButton*>("dis_like_btn_")->isVisible());
  EXPECT_EQ(Title(), "小星");
}

TEST_F(ChatDockTest, AThreeLineAnswerIsTwoLinesHigherThanItsLabel) {
  ASSERT_TRUE(service_);
  Answer("one\ntwo\nthree");
  Send("hi");
  ASSERT_TRUE(WaitForRows(2));
  const int label = Row(1)->findChild<QLabel*>("content_lb_")->height();
  // The 50 is the two lines after the first at 25 pixels each, (3 - 1) * 25. For a label 30 high,
  // the content height is 80 and the row's size hint 80 + 55 = 135.
  EXPECT_EQ(Row(1)->content_label_height(), label + 50);
  EXPECT_EQ(List()->item(1)->sizeHint().height(), label + 50 + 55);
}

TEST_F(ChatDockTest, MessagesShowAsWrittenNeverAsMarkup) {
  ASSERT_TRUE(service_);
  Answer("<b>x</b><img src='http://127.0.0.1:1/y.png'>");
  Send("a<b");
  ASSERT_TRUE(WaitForRows(2));
  EXPECT_TRUE(Shown(0).contains("a&lt;b"));
  // The label holds HTML, so unescaped text would become formatting or an image to load. Angle
  // brackets turn into entities while single quotes stay as typed.
  EXPECT_TRUE(Shown(1).contains("&lt;b&gt;x&lt;/b&gt;&lt;img src='http"));
  EXPECT_FALSE(Shown(1).contains("<b>"));
  EXPECT_FALSE(Shown(1).contains("<img"));
}

TEST_F(ChatDockTest, AnswersShowTheChattersAvatarOnceItArrives) {
  ASSERT_TRUE(service_);
  Send("hi");
  ASSERT_TRUE(WaitForRows(2));
  auto* avatar = Row(1)->findChild<QLabel*>("avatar_lb_");
  // The sign-in reply named no image for c1, so the answer's row starts without an avatar.
  EXPECT_TRUE(avatar->pixmap().isNull());

  QImage picture(30, 30, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(service_->folder() + "/c1.png"));
  QJsonObject config = service_->config();
  // Lets the service hand out the picture just saved, under the /files/ address used in the reply
  // below.
  config.insert("files_dir", service_->folder());
  service_->Configure(config);
  const QString reply = QStringLiteral(R"({"access_token":"a","refresh_token":"r","singers":[],)"
                                       R"("chatters":[{"c1":{"name":"小星","image":"%1"}}]})")
                            .arg(service_->base_url() + "/files/c1.png");
  // Updating the account with an image address for c1 must reach the row already on screen: the
  // label was looked up before this call.
  ASSERT_TRUE(account_.updateInfoByServerResult(reply));
  ASSERT_TRUE(WaitFor([&] { return !avatar->pixmap().isNull(); }, 10000));
  EXPECT_EQ(avatar->pixmap().toImage().pixelColor(15, 15), QColor(Qt::red));
  // The user's own message keeps the user's avatar.
  EXPECT_NE(Row(0)->findChild<QLabel*>("avatar_lb_")->pixmap().toImage().pixelColor(15, 15),
            QColor(Qt::red));
}

}  // namespace
}  // namespace cantiva::test
