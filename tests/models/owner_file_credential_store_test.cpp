/*
 * Checks that credentials kept in a JSON file outlive the store object, are erased one at a time,
 * and can be read by the owner alone.
 */
#include "models/account/owner_file_credential_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace cantiva::test {
namespace {

TEST(OwnerFileCredentialStoreTest, KeepsValuesInAFileOnlyTheOwnerCanRead) {
  QTemporaryDir dir;
  // The config folder does not exist yet, so the first write has to create it.
  const QString path = dir.filePath("config/credentials.json");
  OwnerFileCredentialStore store(path);
  EXPECT_TRUE(store.Read("k").isEmpty());
  ASSERT_TRUE(store.Write("k", "v1"));
  ASSERT_TRUE(store.Write("other", "v2"));
  // Qt may report the owner's rights a second time as those of the current user, so the User bits
  // are masked out first.
  EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(OwnerFileCredentialStore(path).Read("k"), "v1");
  store.Erase("k");
  EXPECT_TRUE(store.Read("k").isEmpty());
  EXPECT_EQ(store.Read("other"), "v2");
  // No temporary file may be left beside the credentials after writing and erasing.
  EXPECT_EQ(QDir(dir.filePath("config")).entryList(QDir::Files), QStringList({"credentials.json"}));
}

}  // namespace
}  // namespace cantiva::test
