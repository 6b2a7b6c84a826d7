#include "audio/hand_over_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Element = std::shared_ptr<int>;

// A list whose processing side has taken over a list of one element, then an edit that puts
// another in its place: the element of the first version is what a closed song's node is to the
// engine.
class HandOverListTest : public ::testing::Test {
 protected:
  HandOverListTest() {
    Element element = std::make_shared<int>(1);
    old_ = element;
    list_.edit([&](std::vector<Element>& elements) { elements.push_back(std::move(element)); });
    list_.play();
    list_.edit([](std::vector<Element>& elements) { elements = {std::make_shared<int>(2)}; });
  }

  audio::HandOverList<Element> list_;
  std::weak_ptr<int> old_;
};

TEST_F(HandOverListTest, TheCopyGivenUpAtATakeOverIsHandedToTheCaller) {
  ASSERT_EQ(list_.play().size(), 1u);
  ASSERT_FALSE(old_.expired());

  EXPECT_EQ(list_.takeRetired().size(), 1u);

  EXPECT_TRUE(old_.expired());
  ASSERT_EQ(list_.play().size(), 1u);
  EXPECT_EQ(*list_.play().front(), 2);
  EXPECT_TRUE(list_.takeRetired().empty());
}

TEST_F(HandOverListTest, NothingIsHandedOverBeforeTheTakeOver) {
  EXPECT_TRUE(list_.takeRetired().empty());

  EXPECT_FALSE(old_.expired());
  ASSERT_EQ(list_.play().size(), 1u);
  EXPECT_EQ(*list_.play().front(), 2);
  EXPECT_EQ(list_.takeRetired().size(), 1u);
  EXPECT_TRUE(old_.expired());
}

}  // namespace
