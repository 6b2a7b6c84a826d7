#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>

#include "event_wait.h"
#include "models/hub/model_provider.h"
#include "util/path_root_override.h"
#include "util/scoped_instance_override.h"

namespace cantiva::test {

// Serves events until |done| holds or |timeout_ms| passed; the result of |done|.
inline bool WaitFor(const std::function<bool()>& done, int timeout_ms = 60000) {
  return ServeEventsUntil(done, timeout_ms);
}

// A private configuration location and a fresh hub for each test.
class HubFixture : public ::testing::Test {
 protected:
  HubFixture()
      : roots_(PathRoots{dir_.path() + "/data", QString()}),
        hub_(std::make_unique<ModelProvider>()),
        scoped_hub_(hub_.get()) {}

  ~HubFixture() override { ReleaseAndWait(); }

  // Releases every provider and waits until each provider and each of their threads is gone.
  void ReleaseAndWait() {
    QList<QPointer<QObject>> watched;
    for (int type = ModelProvider::WORK_RENDERING; type <= ModelProvider::DATABASE; ++type) {
      QObject* provider = hub_->provider(static_cast<ModelProvider::PROVIDER_TYPE>(type));
      if (provider == nullptr) continue;
      watched.append(provider);
      if (provider->thread() != QThread::currentThread()) watched.append(provider->thread());
    }
    hub_->SlRelease();
    EXPECT_TRUE(WaitFor([&] {
      return std::all_of(watched.begin(), watched.end(), [](const auto& p) { return p.isNull(); });
    }));
  }

  const QTemporaryDir dir_;
  ScopedPathRootOverride roots_;
  std::unique_ptr<ModelProvider> hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_;
};

}  // namespace cantiva::test
