#include "util/scoped_instance_override.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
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
  // Atomic because a faulty double creation would raise it from two threads at once.
  static inline std::atomic<int> constructed{0};
};

class Tracked {
 public:
  static Tracked* instance() { return SingleInstance<Tracked>::Get(); }
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  // Goes up and down with the objects, so it shows destruction as well as creation.
  static inline int alive = 0;
};

class Service {
 public:
  static Service* instance() { return SingleInstance<Service>::Get(); }
};

TEST(SingleInstanceTest, ConcurrentFirstUseCreatesOneInstance) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each thread writes its own element without a lock and
  // nothing is moved.
  std::vector<Counter*> seen(8, nullptr);
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = Counter::instance(); });
  }
  for (auto& thread : threads) thread.join();
  for (Counter* instance : seen) EXPECT_EQ(instance, seen.front());
  EXPECT_EQ(Counter::constructed.load(), 1);
}

class Bus : public QObject {
 public:
  static Bus* instance() { return SingleInstance<Bus>::Get(); }
};

TEST(SingleInstanceTest, QObjectAskedForOnAWorkerLivesOnTheApplicationThread) {
  Bus* created = nullptr;
  // The calling thread waits in join() while the object is made, so the creation cannot depend on
  // that thread running an event loop.
  std::thread worker([&created] { created = Bus::instance(); });
  worker.join();
  ASSERT_NE(created, nullptr);
  // A QObject receives its queued events on the thread it belongs to, and the worker's thread has
  // already ended here.
  EXPECT_EQ(created->thread(), QCoreApplication::instance()->thread());
}

// A function-local static is built on first use, so it is ready whenever a destructor adds to it.
std::vector<int>& DestructionOrder() {
  static std::vector<int> order;
  return order;
}

// Notes in DestructionOrder() when its instance goes.
template <int kKind>
class Noted {
 public:
  static Noted* instance() { return SingleInstance<Noted>::Get(); }
  ~Noted() { DestructionOrder().push_back(kKind); }
};

using First = Noted<1>;
using Second = Noted<2>;

TEST(SingleInstanceTest, ShutDownDestroysTheNewestFirstAndLaterUseCreatesAnew) {
  First* first = First::instance();
  Second::instance();
  ASSERT_EQ(SingleInstance<First>::Existing(), first);
  DestroySingleInstances();
  // First was created before Second, so the reverse order is 2, then 1.
  EXPECT_EQ(DestructionOrder(), (std::vector<int>{2, 1}));
  // Existing() only looks and creates nothing; instance() would make a new object and spoil the
  // check.
  EXPECT_EQ(SingleInstance<First>::Existing(), nullptr);
  EXPECT_EQ(SingleInstance<Second>::Existing(), nullptr);
  EXPECT_NE(First::instance(), nullptr);
  DestroySingleInstances();
  // Only First was asked for again, so the second shutdown adds a single 1. The pointer in "first"
  // must not be followed after the first shutdown.
  EXPECT_EQ(DestructionOrder(), (std::vector<int>{2, 1, 1}));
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
  // Leaves no instance behind, so the count is back to 0 when the test ends.
  SingleInstance<Tracked>::Destroy();
}

}  // namespace
}  // namespace cantiva
