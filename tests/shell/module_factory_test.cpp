/*
 * Exercises a registry that turns a class name into an object and keeps one manager per name.
 * Constructors() and GetManagerMap() are static state that outlives a single test, so the fixture
 * cleans up both sides after each one. A test registers a constructor, or plants an entry by hand,
 * before it asks for a manager.
 */
#include "view/shell/module_factory.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "view/home/home_manager.h"

namespace cantiva {
namespace {

class OtherManager : public ModuleManagerInterface {
  Q_OBJECT

 public:
  explicit OtherManager(QObject* parent = nullptr) : ModuleManagerInterface(parent) {}
  void SetModuleWidget(QWidget*) override {}
};

class ModuleFactoryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ModuleFactory::DestroyManagers();
    ModuleFactory::Constructors().clear();
  }
};

TEST_F(ModuleFactoryTest, KeysAreNamespacedClassNames) {
  ModuleFactory::RegisterClass<HomeManager>();
  EXPECT_TRUE(ModuleFactory::Constructors().contains("cantiva::HomeManager"));
}

TEST_F(ModuleFactoryTest, UnregisteredOrNullConstructorCreatesNothingAndStoresNothing) {
  EXPECT_EQ(ModuleFactory::CreateObject("cantiva::HomeManager", nullptr), nullptr);
  EXPECT_EQ(ModuleFactory::GetManager<HomeManager>(nullptr), nullptr);
  // The key is now present but its function is null, so a check on the key alone would not stop
  // GetManager from calling it.
  ModuleFactory::Constructors().insert("cantiva::HomeManager", nullptr);
  EXPECT_EQ(ModuleFactory::GetManager<HomeManager>(nullptr), nullptr);
  // A failed lookup must not leave a null entry in the map.
  EXPECT_TRUE(ModuleFactory::GetManagerMap().isEmpty());
}

TEST_F(ModuleFactoryTest, GetManagerReturnsTheSameObjectTwice) {
  ModuleFactory::RegisterClass<HomeManager>();
  HomeManager* first = ModuleFactory::GetManager<HomeManager>(nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ModuleFactory::GetManager<HomeManager>(nullptr), first);
}

TEST_F(ModuleFactoryTest, AStoredObjectOfAnotherClassIsReplaced) {
  ModuleFactory::RegisterClass<HomeManager>();
  // The object sits under HomeManager's key but has another type, so GetManager has to check the
  // class and not just the key.
  ModuleFactory::GetManagerMap().insert("cantiva::HomeManager", new OtherManager());
  HomeManager* manager = ModuleFactory::GetManager<HomeManager>(nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(ModuleFactory::GetManagerMap().value("cantiva::HomeManager"), manager);
}

TEST_F(ModuleFactoryTest, RegisteringAgainReplacesTheConstructor) {
  ModuleFactory::Constructors().insert("cantiva::HomeManager",
                                       [](QWidget*) -> QObject* { return new OtherManager(); });
  ModuleFactory::RegisterClass<HomeManager>();
  // The test takes ownership of what CreateObject returns, so unique_ptr deletes it.
  std::unique_ptr<QObject> created(ModuleFactory::CreateObject("cantiva::HomeManager", nullptr));
  EXPECT_NE(qobject_cast<HomeManager*>(created.get()), nullptr);
}

}  // namespace
}  // namespace cantiva

#include "module_factory_test.moc"
