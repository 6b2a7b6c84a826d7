/*
 * Checks the hub that creates the providers, carries requests and replies as signals, and takes
 * the providers down again. Start-up is a chain: the local store comes first, success of the
 * network stage leads to the gRPC stage, and success of that leads to Init for the rest. The local
 * store lives on the test's thread and the other providers on threads of their own, so their
 * replies arrive only while events are served, which WaitFor does. The last test uses the real
 * single instance instead of the fixture's hub.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include "hub_fixture.h"
#include "models/hub/model_provider_interface.h"
#include "models/hub/services_shut_down.h"
#include "models/local/local_provider.h"
#include "util/single_instance.h"

namespace cantiva::test {
namespace {

using Hub = ModelProvider;

// The base fixture releases the providers in its destructor, so a test may end while they are
// still running.
class ModelProviderTest : public HubFixture {
 protected:
  // The types that have a provider, as "0,1,2".
  QString Existing() const {
    QStringList types;
    // Walks the types by number, so the text is in numeric order and not in the order of creation.
    for (int type = Hub::WORK_RENDERING; type <= Hub::DATABASE; ++type) {
      if (hub_->provider(static_cast<Hub::PROVIDER_TYPE>(type)))
        types.append(QString::number(type));
    }
    return types.join(',');
  }

  // Runs the three start stages the way the application shell does, noting at each step
  // which providers exist.
  void StartAllStages(QStringList* order) {
    hub_->InitLocalSave();
    order->append("local:" + Existing());
    // The lambda needs the connection in order to end it, but connect returns it only after the
    // lambda is made. A shared pointer copied into the lambda bridges that and outlives this
    // function.
    auto network_ready = std::make_shared<QMetaObject::Connection>();
    *network_ready =
        QObject::connect(hub_.get(), &Hub::SnNetworkInitSuccess, hub_.get(), [=, this] {
          // Disconnecting first makes the stage run once, even if the success signal comes again.
          QObject::disconnect(*network_ready);
          order->append("network:" + Existing());
          auto grpc_ready = std::make_shared<QMetaObject::Connection>();
          *grpc_ready =
              QObject::connect(hub_.get(), &Hub::SnGrpcInitSuccess, hub_.get(), [=, this] {
                QObject::disconnect(*grpc_ready);
                order->append("rendering:" + Existing());
                hub_->Init();
                order->append("rest:" + Existing());
              });
          // Called only after the listener above is connected, so a success signal sent during the
          // call is not missed.
          hub_->InitGrpc();
        });
    // The later steps run from signals, possibly after this function has returned. The caller's
    // list must live until then, and its fourth entry marks the end of the start-up.
    hub_->InitNetwork();
  }
};

TEST_F(ModelProviderTest, StagesRunInOrderEachProviderOnItsOwnThread) {
  QStringList order;
  StartAllStages(&order);
  ASSERT_TRUE(WaitFor([&] { return order.size() == 4; }));
  // The local store is type 2, the network stage adds 1, the gRPC stage adds 0, and Init adds 3, 4
  // and 5.
  EXPECT_EQ(order, QStringList({"local:2", "network:1,2", "rendering:0,1,2", "rest:0,1,2,3,4,5"}));

  QSet<QThread*> threads;
  for (Hub::PROVIDER_TYPE type :
       {Hub::WORK_RENDERING, Hub::NETWORK, Hub::PROTO, Hub::RESOURCE, Hub::DATABASE}) {
    ASSERT_NE(hub_->provider(type), nullptr) << type;
    QThread* thread = hub_->provider(type)->thread();
    EXPECT_NE(thread, QThread::currentThread());
    threads.insert(thread);
  }
  // A set drops duplicates, so five entries mean that no two providers share a thread.
  EXPECT_EQ(threads.size(), 5);
  ASSERT_NE(hub_->provider(Hub::LOCAL), nullptr);
  EXPECT_EQ(hub_->provider(Hub::LOCAL)->thread(), QThread::currentThread());
}

TEST_F(ModelProviderTest, ReleaseEndsEveryThreadAndDeletesEveryProvider) {
  QStringList order;
  StartAllStages(&order);
  ASSERT_TRUE(WaitFor([&] { return order.size() == 4; }));
  // A QPointer turns null when its object is deleted, so it can be looked at after the release,
  // where a raw pointer would dangle. The local store's thread is left out because it is the
  // test's own and lives on.
  QList<QPointer<QObject>> watched;
  for (int type = Hub::WORK_RENDERING; type <= Hub::DATABASE; ++type) {
    ModelProviderInterface* provider = hub_->provider(static_cast<Hub::PROVIDER_TYPE>(type));
    watched.append(provider);
    if (type != Hub::LOCAL) watched.append(provider->thread());
  }
  // The fixture's destructor releases once more after this, so a release with no providers left
  // must work too.
  emit hub_->SnRelease();
  EXPECT_EQ(hub_->provider(Hub::NETWORK), nullptr);
  // Release waits: every provider and every thread is gone when it returns.
  for (const auto& object : watched) EXPECT_TRUE(object.isNull());
}

TEST_F(ModelProviderTest, RequestsEmittedRightAfterInitAreServed) {
  hub_->InitLocalSave();
  // The replies come from the providers' threads; counted as delivered to this thread.
  int works = 0;
  int templates = 0;
  // With the hub as context the lambdas run on the hub's thread, so plain integers are enough as
  // counters.
  QObject::connect(hub_.get(), &Hub::SnRepGetUserWorksSuccessByDB, hub_.get(), [&] { ++works; });
  QObject::connect(hub_.get(), &Hub::SnRepLoadTemplateWorksSuccessByResource, hub_.get(),
                   [&] { ++templates; });
  hub_->Init();
  // Nothing waits between Init and these requests, so the providers must be able to receive them
  // as soon as Init returns, or the requests would be lost.
  emit hub_->SnReqGetUserWorkInfoListByDB();
  emit hub_->SnReqLoadTemplateWorksByResource();
  EXPECT_TRUE(WaitFor([&] { return works == 1 && templates == 1; }));
}

TEST_F(ModelProviderTest, TypeOutsideRangeCreatesNothing) {
  hub_->InitProvider(static_cast<Hub::PROVIDER_TYPE>(6), true);
  hub_->InitProvider(static_cast<Hub::PROVIDER_TYPE>(-1), false);
  // Covers one number below the first type and one above the last, so asking for a type out of
  // range must give null as well.
  for (int type = -1; type <= 6; ++type) {
    EXPECT_EQ(hub_->provider(static_cast<Hub::PROVIDER_TYPE>(type)), nullptr);
  }
}

TEST_F(ModelProviderTest, SettingsWithoutStoreGiveDefaultsBeforeInitAndAfterRelease) {
  auto check_defaults = [&] {
    EXPECT_EQ(hub_->LocalReqGetIntData("app_version", "app_version_ignore_version_code", -1), -1);
    EXPECT_EQ(hub_->LocalReqGetQStrData("preferences", "preferences_tone", "-"), "-");
    EXPECT_TRUE(hub_->LocalReqGetQStrListData("singer", "singer_collect").isEmpty());
    // Project data differs from the getters above: without a store the result is an invalid
    // QVariant and not the caller's default.
    EXPECT_FALSE(hub_->LocalReqGetProjData("p", "proj_setting_singer_list", "x").isValid());
    EXPECT_EQ(hub_->provider(Hub::LOCAL), nullptr);
  };
  check_defaults();
  hub_->InitLocalSave();
  hub_->LocalReqPutData("preferences", "preferences_tone", "C大调");
  EXPECT_EQ(hub_->LocalReqGetQStrData("preferences", "preferences_tone", "-"), "C大调");
  ReleaseAndWait();
  // The stored tone no longer answers after the release, so the caller's default is back.
  check_defaults();
}

TEST_F(ModelProviderTest, ReplyFromProviderThreadArrivesOnUserInterfaceThread) {
  QThread worker;
  worker.start();
  // Living on the worker thread, this object makes invokeMethod queue the lambda there, so the
  // signal is emitted from a thread that is not the hub's.
  QObject sender;
  sender.moveToThread(&worker);
  QThread* received_on = nullptr;
  QString received;
  QObject::connect(hub_.get(), &Hub::SnRepChatGetReplyFailByNet, hub_.get(),
                   [&](const QString& message) {
                     received_on = QThread::currentThread();
                     received = message;
                   });
  QMetaObject::invokeMethod(&sender, [&] { emit hub_->SnRepChatGetReplyFailByNet("busy"); });
  ASSERT_TRUE(WaitFor([&] { return received == "busy"; }));
  EXPECT_EQ(received_on, QThread::currentThread());
  // A QThread must have finished before it is destroyed, and sender belongs to it, so the thread
  // is stopped while both still exist.
  worker.quit();
  worker.wait();
}

TEST_F(ModelProviderTest, TaskServerSuccessDefaultsToNoAccompaniment) {
  QSignalSpy spy(hub_.get(), &Hub::SnRepTaskServerSuccess);
  emit hub_->SnRepTaskServerSuccess("h", "u");
  ASSERT_EQ(spy.size(), 1);
  // Emitted with two arguments, the signal still delivers three, and the spy records the default
  // as the one at index 2.
  EXPECT_FALSE(spy.at(0).at(2).toBool());
}

// The shut-down step of the application, on the real single instances.
TEST(ServicesShutDownTest, StopsTheProviderThreadsAndDestroysTheSingleInstances) {
  const QTemporaryDir dir;
  const ScopedPathRootOverride roots(PathRoots{dir.path() + "/data", QString()});
  ModelProvider* hub = ModelProvider::instance();
  hub->InitLocalSave();
  hub->InitProvider(Hub::DATABASE, true);
  const QPointer<QObject> database = hub->provider(Hub::DATABASE);
  const QPointer<QThread> thread = database->thread();
  const QPointer<QObject> hub_object = hub;
  ShutDownServices();
  EXPECT_TRUE(database.isNull());
  EXPECT_TRUE(thread.isNull());
  EXPECT_TRUE(hub_object.isNull());
  // Existing() reports the instance without creating one, whereas instance() would build a new hub
  // here.
  EXPECT_EQ(SingleInstance<ModelProvider>::Existing(), nullptr);
}

}  // namespace
}  // namespace cantiva::test
