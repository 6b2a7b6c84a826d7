#include "util/shared_block_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace cantiva {
namespace {

// Counts the live objects of a test; it cannot be copied or moved, as objects are built in
// place.
struct Counted {
  Counted(int value, int* live) : value(value), live(live) { ++*live; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { --*live; }
  int value;
  int* live;
};

TEST(SharedBlockPoolTest, ObjectsKeepTheirValuesAndAddressesAcrossBlocks) {
  int live = 0;
  SharedBlockPool<Counted> pool(4);
  std::vector<std::shared_ptr<Counted>> objects;
  std::vector<const Counted*> addresses;
  for (int i = 0; i < 10; ++i) {
    objects.push_back(pool.Make(i, &live));
    addresses.push_back(objects.back().get());
  }
  EXPECT_EQ(live, 10);
  EXPECT_EQ(std::set<const Counted*>(addresses.begin(), addresses.end()).size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(objects[i]->value, i);
    EXPECT_EQ(objects[i].get(), addresses[i]);
  }
}

TEST(SharedBlockPoolTest, ABlockLivesUntilItsLastObjectIsLetGo) {
  int live = 0;
  std::shared_ptr<Counted> first_block_object;
  std::shared_ptr<Counted> second_block_object;
  {
    SharedBlockPool<Counted> pool(2);
    first_block_object = pool.Make(1, &live);
    auto dropped = pool.Make(2, &live);
    second_block_object = pool.Make(3, &live);
  }
  // The pool is gone; each block is held by the one pointer left into it.
  EXPECT_EQ(live, 3);
  EXPECT_EQ(first_block_object->value, 1);
  first_block_object.reset();
  EXPECT_EQ(live, 1);
  EXPECT_EQ(second_block_object->value, 3);
  second_block_object.reset();
  EXPECT_EQ(live, 0);
}

// An object's block lives while any object of it is held, so holding one object alone shows
// how many objects its block holds: the first size, then twice as many each time, up to the
// largest size.
TEST(SharedBlockPoolTest, GrowingBlocksDoubleFromTheFirstSizeUpToTheLargest) {
  struct Case {
    int held;
    int block_size;
  };
  for (const Case c : {Case{0, 4}, Case{3, 4}, Case{4, 8}, Case{11, 8}, Case{12, 16}, Case{27, 16},
                       Case{28, 16}, Case{43, 16}}) {
    int live = 0;
    std::shared_ptr<Counted> held;
    {
      SharedBlockPool<Counted> pool(4, 16);
      for (int i = 0; i < 44; ++i) {
        auto object = pool.Make(i, &live);
        if (i == c.held) held = object;
      }
    }
    EXPECT_EQ(live, c.block_size) << "holding object " << c.held;
  }
}

}  // namespace
}  // namespace cantiva
