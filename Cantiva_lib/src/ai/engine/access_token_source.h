#pragma once

#include <QString>
#include <memory>

namespace cantiva {

// Where synthesis calls take the signed-in user's refresh token from. The account service
// installs its own source; until then every call reads an empty token.
class AccessTokenSource {
 public:
  virtual ~AccessTokenSource() = default;

  // The signed-in user's refresh token of the account service; empty when nobody is signed in.
  virtual QString getAfRefreshToken() const = 0;

  // The process-wide source, never null. Safe to call from any thread.
  static std::shared_ptr<const AccessTokenSource> instance();
  // Installs `source` process-wide; null puts the empty source back.
  static void set_instance(std::shared_ptr<const AccessTokenSource> source);
};

// Installs a source for the lifetime of the object and puts the previous one back afterwards.
class ScopedAccessTokenSource {
 public:
  explicit ScopedAccessTokenSource(std::shared_ptr<const AccessTokenSource> source);
  ~ScopedAccessTokenSource();

  ScopedAccessTokenSource(const ScopedAccessTokenSource&) = delete;
  ScopedAccessTokenSource& operator=(const ScopedAccessTokenSource&) = delete;

 private:
  std::shared_ptr<const AccessTokenSource> previous_;
};

}  // namespace cantiva
