/*
 * Keeps one process-wide token source behind a mutex, with an empty source standing in for null.
 * Readers receive their own shared_ptr, so a source lives on while a caller uses it even if
 * another is installed meanwhile.
 */
#include "ai/engine/access_token_source.h"

#include <mutex>
#include <utility>

namespace cantiva {
namespace {

class EmptyTokenSource : public AccessTokenSource {
 public:
  QString getAfRefreshToken() const override { return {}; }
};

std::mutex& SourceMutex() {
  static std::mutex mutex;
  return mutex;
}

// Built on first use, so it works during static initialization too; hold SourceMutex() while
// touching the reference.
std::shared_ptr<const AccessTokenSource>& CurrentSource() {
  static std::shared_ptr<const AccessTokenSource> source = std::make_shared<EmptyTokenSource>();
  return source;
}

}  // namespace

std::shared_ptr<const AccessTokenSource> AccessTokenSource::instance() {
  std::lock_guard lock(SourceMutex());
  return CurrentSource();
}

void AccessTokenSource::set_instance(std::shared_ptr<const AccessTokenSource> source) {
  if (!source) source = std::make_shared<EmptyTokenSource>();
  std::lock_guard lock(SourceMutex());
  CurrentSource() = std::move(source);
}

ScopedAccessTokenSource::ScopedAccessTokenSource(std::shared_ptr<const AccessTokenSource> source)
    : previous_(AccessTokenSource::instance()) {
  AccessTokenSource::set_instance(std::move(source));
}

// Nested scopes have to end in reverse order, or an older source is put back over a newer one.
ScopedAccessTokenSource::~ScopedAccessTokenSource() {
  AccessTokenSource::set_instance(std::move(previous_));
}

}  // namespace cantiva
