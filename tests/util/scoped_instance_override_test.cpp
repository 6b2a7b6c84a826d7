#include "util/scoped_instance_override.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "util/single_instance.h"

namespace cantiva {
namespace {

class Counter {
 public:
  static Counter* instance() { return SingleInstance<Counter>::Get(); }
  Counter() { ++constructed; }
  static inline std::atomic<int> constructed{0};
};

class Tracked {
 public:
  static Tracked* instance() { return SingleInstance<Tracked>::Get(); }
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  static inline int alive = 0;
};

class Service {
 public:
  static Service* instance() { return SingleInstance<Service>::Get(); }
};

TEST(SingleInstanceTest, ConcurrentFirstUseCreatesOneInstance) {
  std::vector<std::thread> threads;
  std::vector<Counter*> seen(8, nullptr);
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = Counter::instance(); });
  }
  for (auto& thread : threads) thread.join();
  for (Counter* instance : seen) EXPECT_EQ(instance, seen.front());
  EXPECT_EQ(Counter::constructed.load(), 1);
}

TEST(ScopedInstanceOverrideTest, InstallsStandInAndRestoresInOrder) {
  Service* real = Service::instance();
  EXPECT_EQ(Service::instance(), real);
  Service outer_fake;
  Service inner_fake;
  {
    ScopedInstanceOverride<Service> outer(&outer_fake);
    EXPECT_EQ(Service::instance(), &outer_fake);
    {
      ScopedInstanceOverride<Service> inner(&inner_fake);
      EXPECT_EQ(Service::instance(), &inner_fake);
    }
    EXPECT_EQ(Service::instance(), &outer_fake);
  }
  EXPECT_EQ(Service::instance(), real);
}

TEST(SingleInstanceTest, DestroyEndsTheInstanceAndTheNextUseMakesAFreshOne) {
  Tracked::instance();
  ASSERT_EQ(Tracked::alive, 1);
  SingleInstance<Tracked>::Destroy();
  EXPECT_EQ(Tracked::alive, 0);
  Tracked::instance();
  EXPECT_EQ(Tracked::alive, 1);
  SingleInstance<Tracked>::Destroy();
}

}  // namespace
}  // namespace cantiva
