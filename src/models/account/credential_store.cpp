/*
 * Picks where account secrets are kept: it probes the keychain once per call and falls back to a
 * JSON file in the configuration folder. Nothing is copied from one place to the other.
 */
#include "models/account/credential_store.h"

#include "models/account/keychain_credential_store.h"
#include "models/account/owner_file_credential_store.h"
#include "models/util/model_log.h"
#include "util/path_utils.h"

namespace cantiva {

std::shared_ptr<CredentialStore> MakeSystemCredentialStore() {
  auto keychain = std::make_shared<KeychainCredentialStore>("Cantiva");
  if (keychain->IsAvailable()) return keychain;
  LOG(INFO) << "No secret service answers; account tokens are kept in an owner-only file";
  return std::make_shared<OwnerFileCredentialStore>(PathUtils::GetConfigFilePath() +
                                                    "/credentials.json");
}

}  // namespace cantiva
