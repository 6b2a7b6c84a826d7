/*
 * Checks a read-only view over an owner's list of shared children: which types it hands out, how
 * it is walked and searched, and that it follows later changes to the list. The compile-time
 * checks keep the children const; the tests compare pointers to show that the view returns the
 * owner's own objects and not copies.
 */
#include "util/const_elements_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>

namespace cantiva {
namespace {

struct Child {
  int value = 0;
};

using View = ConstElementsView<Child>;

// What a reader gets from the view cannot write the child, however it is reached.
static_assert(
    std::is_same_v<decltype(*std::declval<View>().begin()), std::shared_ptr<const Child>>);
static_assert(std::is_same_v<decltype(std::declval<View>()[0]), std::shared_ptr<const Child>>);
static_assert(std::is_same_v<decltype(std::declval<View>().first()), std::shared_ptr<const Child>>);
// The doubled parentheses make decltype report the expression's type, const int&. With single ones
// it would give the member's declared type, plain int, and miss the const.
static_assert(std::is_same_v<decltype((std::declval<View>().begin()->value)), const int&>);
static_assert(std::ranges::random_access_range<View>);

// Each value gets its own object, so equal values are still different children.
QList<std::shared_ptr<Child>> Children(std::initializer_list<int> values) {
  QList<std::shared_ptr<Child>> children;
  for (int value : values) children.append(std::make_shared<Child>(Child{value}));
  return children;
}

TEST(ConstElementsViewTest, ReadsTheOwnersChildrenThemselvesInOrder) {
  const QList<std::shared_ptr<Child>> children = Children({3, 1, 2});
  const View view(children);

  ASSERT_EQ(view.size(), 3);
  EXPECT_FALSE(view.isEmpty());
  EXPECT_EQ(view.first(), children[0]);
  EXPECT_EQ(view.last(), children[2]);
  EXPECT_EQ(view[1], children[1]);
  EXPECT_EQ(view.at(2)->value, 2);

  QList<int> walked;
  for (const std::shared_ptr<const Child>& child : view) walked.append(child->value);
  EXPECT_EQ(walked, QList<int>({3, 1, 2}));

  EXPECT_EQ(view.end() - view.begin(), 3);
  EXPECT_EQ((view.begin() + 2)->value, 2);
  // The result is an iterator, so it is dereferenced to compare the child itself: 3 is the largest
  // and comes first.
  const auto largest = std::ranges::max_element(
      view, [](const auto& a, const auto& b) { return a->value < b->value; });
  EXPECT_EQ(*largest, children[0]);
}

TEST(ConstElementsViewTest, FindsAChildByIdentityAndAnswersNullOutsideTheList) {
  // Both children hold 5, so a search by value would find index 0 for the second child, and would
  // find the stranger too.
  const QList<std::shared_ptr<Child>> children = Children({5, 5});
  const View view(children);
  const auto stranger = std::make_shared<const Child>(Child{5});

  EXPECT_EQ(view.indexOf(children[1]), 1);
  EXPECT_TRUE(view.contains(children[0]));
  EXPECT_EQ(view.indexOf(stranger), -1);
  EXPECT_FALSE(view.contains(stranger));
  EXPECT_EQ(view.value(2), nullptr);
  // A negative index gives null just as one past the end does.
  EXPECT_EQ(view.value(-1), nullptr);
}

TEST(ConstElementsViewTest, FollowsTheOwnersListAndCopiesOnlyWhenAsked) {
  QList<std::shared_ptr<Child>> children = Children({1});
  const View view(children);
  // Taken before the append, so this list keeps one element while the view grows to two. Only the
  // pointers are copied; the child is still the owner's.
  const QList<std::shared_ptr<const Child>> kept = view.toList();

  children.append(std::make_shared<Child>(Child{2}));

  EXPECT_EQ(view.size(), 2);
  EXPECT_EQ(view.last()->value, 2);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept.first(), children.first());

  const QList<std::shared_ptr<Child>> none;
  EXPECT_TRUE(View(none).isEmpty());
  // The iterators come from two separate views and are still equal, because both views read the
  // same named list.
  EXPECT_EQ(View(none).begin(), View(none).end());
}

}  // namespace
}  // namespace cantiva
