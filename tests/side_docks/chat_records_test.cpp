/*
 * Checks how the plain chat value types start out and whether they give back what they were given.
 * Each test builds its objects directly and reads them through their getters, so none needs a
 * network service or a widget.
 */
#include <gtest/gtest.h>

#include "models/account/chatter.h"
#include "models/network/chat_info.h"
#include "models/network/network_records.h"

namespace cantiva::test {
namespace {

TEST(ChatRecordsTest, ADefaultMessageIsAnAnswerWithoutVerdictOrWelcome) {
  const ChatInfo info;
  EXPECT_FALSE(info.isUser());
  EXPECT_FALSE(info.is_like());
  EXPECT_FALSE(info.is_dislike());
  EXPECT_FALSE(info.is_first_message());
  EXPECT_TRUE(info.getChatter().isEmpty());
}

TEST(ChatRecordsTest, TheFourFieldConstructorLeavesIdsAndFlagsClear) {
  const ChatInfo info("c1", ":/avatar", "text", true);
  EXPECT_EQ(info.getChatter(), "c1");
  EXPECT_EQ(info.getAvatarImg(), ":/avatar");
  EXPECT_EQ(info.getContent(), "text");
  EXPECT_TRUE(info.isUser());
  EXPECT_TRUE(info.trace_id().isEmpty());
  EXPECT_TRUE(info.message_id().isEmpty());
  EXPECT_TRUE(info.begin_id().isEmpty());
  // One joined check: it fails if any of the three flags is set, without telling which.
  EXPECT_FALSE(info.is_like() || info.is_dislike() || info.is_first_message());
}

TEST(ChatRecordsTest, ARequestCopyKeepsBothTexts) {
  ChatRequestInfo request("c1", "hi");
  request.SetChatter("c2");
  request.setText("hello");
  // Copied after both setters ran, so the copy must hold the new texts and not the constructor's.
  const ChatRequestInfo copy = request;
  EXPECT_EQ(copy.GetChatter(), "c2");
  EXPECT_EQ(copy.getText(), "hello");
}

TEST(ChatRecordsTest, AChatterIsBuiltFieldByField) {
  const Chatter chatter("font", "name", "https://img.example/a.png");
  EXPECT_EQ(chatter.getFont(), "font");
  EXPECT_EQ(chatter.getName(), "name");
  EXPECT_EQ(chatter.getImage(), "https://img.example/a.png");
}

}  // namespace
}  // namespace cantiva::test
