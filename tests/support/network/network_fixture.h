#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <memory>
#include <optional>

#include "hub_fixture.h"
#include "local_app_service.h"
#include "log_capture.h"
#include "memory_credential_store.h"
#include "models/account/user_account.h"
#include "models/network/network_provider.h"
#include "models/singer/singer_handle.h"
#include "models/telemetry/log_center.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {

// Secrets of the fixture's service configuration; none of them may ever reach a log line.
// Some carry characters that a URL path must not hold as they are.
inline constexpr char kPlatformAccess[] = "tv-access/+?#x";
inline constexpr char kPlatformRefresh[] = "tv-refresh/+?#x";
inline constexpr char kRefreshedAccess[] = "tv-access-2";
inline constexpr char kRefreshedRefresh[] = "tv-refresh-2";
inline constexpr char kServiceAccess[] = "svc-access-token";
inline constexpr char kServiceRefresh[] = "svc-refresh-token";
inline constexpr char kAnonymousAccess[] = "anonymous-access-token";
inline constexpr char kQrAccess[] = "qr-access-token";
inline constexpr char kQrRefresh[] = "qr-refresh-token";
inline constexpr char kClientId[] = "0123456789abcdef0123456789abcdef";
inline constexpr char kUnionId[] = "union-1";

// A hub with its settings store, the network provider on its own thread, the local
// application service behind the base addresses, and an account with an in-memory
// credential store and a settable clock. On the way out it checks that no secret was logged.
class NetworkFixture : public HubFixture {
 protected:
  NetworkFixture();
  ~NetworkFixture() override;

  // The service's configuration as the fixture starts it.
  static QJsonObject DefaultConfig();

  void StartProvider();
  // Stores the platform pair with a fresh expiry, as a QR-code login would.
  void StorePlatformTokens();
  // Also signs in to the account service (tokens and union id).
  void SignIn();

  // Connects a hub reply to |slot|, delivered on the test's thread.
  template <typename Signal, typename Slot>
  void On(Signal signal, Slot slot) {
    QObject::connect(hub_.get(), signal, &receiver_, slot);
  }

  LogCapture logs_;
  std::unique_ptr<LocalAppService> service_;
  std::shared_ptr<MemoryCredentialStore> store_ = std::make_shared<MemoryCredentialStore>();
  QDateTime now_ = QDateTime::currentDateTime();
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  SingerHandle singer_handle_;
  ScopedInstanceOverride<SingerHandle> scoped_handle_{&singer_handle_};
  UserAccount account_{store_, [this] { return now_; }};
  ScopedInstanceOverride<UserAccount> scoped_account_{&account_};
  LogCenter log_center_;
  ScopedInstanceOverride<LogCenter> scoped_log_center_{&log_center_};
  QObject receiver_;
};

}  // namespace cantiva::test
