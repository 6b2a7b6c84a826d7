/*
 * Checks that, with no secret service to reach, the system credential store keeps its values in a
 * file that others cannot read.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "hub_fixture.h"
#include "models/account/credential_store.h"
#include "util/path_utils.h"

namespace cantiva::test {
namespace {

using CredentialStoreChoiceTest = HubFixture;

// The test processes have no session bus, so no secret service answers.
TEST_F(CredentialStoreChoiceTest, WithoutASecretServiceTokensGoToAnOwnerOnlyFile) {
  // The address names a socket that does not exist, and it has to be set before the store is made.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  const std::shared_ptr<CredentialStore> store = MakeSystemCredentialStore();
  ASSERT_TRUE(store->Write("k", "v"));
  const QString file = PathUtils::GetConfigFilePath() + "/credentials.json";
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
  EXPECT_EQ(store->Read("k"), "v");
}

}  // namespace
}  // namespace cantiva::test
