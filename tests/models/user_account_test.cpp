/*
 * Tests UserAccount: saving, restoring and erasing the sign-in, filling the account from server
 * replies, and fetching avatars. The fixture hands each account a credential store held in memory
 * and a clock that reads now_, so a test moves time by assigning to it. Tokens belong in that
 * store and only their expiry date in setting.ini, and the tests look into both places. A second
 * account made over the same store and settings plays the next start of the program. Login replies
 * also reach the fixture's SingerCenter, and download answers its SingerHandle.
 */
#include "models/account/user_account.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "ai/engine/access_token_source.h"
#include "hub_fixture.h"
#include "memory_credential_store.h"
#include "models/module/home_module_service.h"
#include "models/singer/singer_handle.h"
#include "util/path_utils.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {
namespace {

// The same two names serve as entries in the credential store and as the older keys in the
// "account" group of setting.ini.
constexpr char kAccessEntry[] = "account_tunevale_access_token";
constexpr char kRefreshEntry[] = "account_tunevale_refresh_token";

class UserAccountTest : public HubFixture {
 protected:
  UserAccountTest() {
    hub_->InitLocalSave();
    store_ = std::make_shared<MemoryCredentialStore>();
  }

  // The clock refers to the fixture's now_ instead of copying it, so a change of time also reaches
  // accounts already made. An account must not outlive the fixture.
  std::unique_ptr<UserAccount> MakeAccount() {
    return std::make_unique<UserAccount>(store_, [this] { return now_; });
  }

  // The "<absent>" default tells a key that was never written from one that was written as empty
  // text, which is what signing out and moving the old tokens leave behind.
  QString Setting(const char* key) { return hub_->LocalReqGetQStrData("account", key, "<absent>"); }

  // Every text of setting.ini, to prove that no token ever lands there.
  QString SettingsFileText() {
    QFile file(PathUtils::GetConfigFilePath() + "/setting.ini");
    // A settings file that cannot be opened counts as one without text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // Shared with the accounts, so the entries can be inspected at any time and survive from one
  // account to the next.
  std::shared_ptr<MemoryCredentialStore> store_;
  QDateTime now_ = QDateTime(QDate(2025, 1, 10), QTime(12, 0, 0));
  // Each object is declared before the override that points to it, and the catalogue is already in
  // place when the singer handle is created.
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  SingerHandle singer_handle_;
  ScopedInstanceOverride<SingerHandle> scoped_handle_{&singer_handle_};
};

TEST_F(UserAccountTest, TokenPairGoesToSecureStoreAndExpiresAfterSevenDaysLessFiveSeconds) {
  auto account = MakeAccount();
  account->setTunevaleTokenInfo("access-secret", "refresh-secret");
  EXPECT_EQ(store_->entries.value(kAccessEntry), "access-secret");
  EXPECT_EQ(store_->entries.value(kRefreshEntry), "refresh-secret");
  // With the clock at 2025-01-10 12:00:00 this gives 2025-01-17 11:59:55.
  const QDateTime expiry = now_.addDays(7).addSecs(-5);
  EXPECT_EQ(account->getTunevaleRfTokenExpireTime(), expiry);
  EXPECT_EQ(Setting("account_refresh_token_expire_date"), expiry.toString("yyyy-MM-dd hh:mm:ss"));
  EXPECT_TRUE(account->TunevaleRfTokenIsValid());
  // The expiry time itself is already invalid: one second earlier the token still counts, at
  // 11:59:55 it does not.
  now_ = expiry.addSecs(-1);
  EXPECT_TRUE(account->TunevaleRfTokenIsValid());
  now_ = expiry;
  EXPECT_FALSE(account->TunevaleRfTokenIsValid());
  // Both token values contain "secret", so one search covers the pair.
  EXPECT_FALSE(SettingsFileText().contains("secret"));
}

// Tries each half of the pair alone. Neither the store, nor the account in memory, nor the expiry
// date in the settings may change.
TEST_F(UserAccountTest, PairWithAnEmptyTokenChangesNothing) {
  auto account = MakeAccount();
  account->setTunevaleTokenInfo("access", "");
  account->setTunevaleTokenInfo("", "refresh");
  EXPECT_TRUE(store_->entries.isEmpty());
  EXPECT_TRUE(account->getTunevaleAccessToken().isEmpty());
  EXPECT_EQ(Setting("account_refresh_token_expire_date"), "<absent>");
}

TEST_F(UserAccountTest, RestoreMovesLegacyTokensOutOfTheSettingsFile) {
  const struct {
    QString access;
    QString refresh;
  } cases[] = {{"old-access", "old-refresh"}, {"", "old-refresh"}, {"old-access", ""}};
  for (const auto& c : cases) {
    // Without this the entries of the previous round could satisfy the checks of the next one.
    store_->entries.clear();
    hub_->LocalReqPutData("account", kAccessEntry, c.access);
    hub_->LocalReqPutData("account", kRefreshEntry, c.refresh);
    auto account = MakeAccount();
    account->RestoreSavedSignIn();
    EXPECT_EQ(store_->entries.value(kAccessEntry), c.access);
    EXPECT_EQ(store_->entries.value(kRefreshEntry), c.refresh);
    // The old keys stay in the file as empty text and are not removed; otherwise this would read
    // "<absent>".
    EXPECT_EQ(Setting(kAccessEntry), "");
    EXPECT_EQ(Setting(kRefreshEntry), "");
    EXPECT_FALSE(SettingsFileText().contains("old-"));
    EXPECT_EQ(account->getTunevaleRefreshToken(), c.refresh);
  }
}

TEST_F(UserAccountTest, SecondRestoreReadsTheSecureStore) {
  auto first = MakeAccount();
  first->setTunevaleTokenInfo("a", "r");
  auto second = MakeAccount();
  second->RestoreSavedSignIn();
  EXPECT_EQ(second->getTunevaleAccessToken(), "a");
  EXPECT_EQ(second->getTunevaleRefreshToken(), "r");
  // The date comes back from its text in setting.ini, which keeps whole seconds. The fixture's
  // time has no fraction, so the two are equal.
  EXPECT_EQ(second->getTunevaleRfTokenExpireTime(), now_.addDays(7).addSecs(-5));
  EXPECT_TRUE(second->TunevaleRfTokenIsValid());
}

TEST_F(UserAccountTest, RefusedSecureStoreNeverFallsBackToTheSettingsFile) {
  store_->refuse_writes = true;
  auto account = MakeAccount();
  account->setTunevaleTokenInfo("access-secret", "refresh-secret");
  // The token still works for this session from memory, although nothing was saved.
  EXPECT_EQ(account->getTunevaleAccessToken(), "access-secret");
  EXPECT_FALSE(SettingsFileText().contains("secret"));
}

TEST_F(UserAccountTest, LegacyTokensTheSecureStoreRefusesLastTheSessionOnly) {
  store_->refuse_writes = true;
  hub_->LocalReqPutData("account", kAccessEntry, "old-access");
  hub_->LocalReqPutData("account", kRefreshEntry, "old-refresh");
  auto account = MakeAccount();
  account->RestoreSavedSignIn();
  EXPECT_EQ(account->getTunevaleAccessToken(), "old-access");
  EXPECT_EQ(account->getTunevaleRefreshToken(), "old-refresh");
  // The old tokens leave the settings file even though the store refused them.
  EXPECT_FALSE(SettingsFileText().contains("old-"));
  auto next_start = MakeAccount();
  next_start->RestoreSavedSignIn();
  // With the settings blanked and the store empty there is nothing to restore, so the user has to
  // sign in again.
  EXPECT_TRUE(next_start->getTunevaleRefreshToken().isEmpty());
}

TEST_F(UserAccountTest, TokenRefreshReplyNeedsBothTokens) {
  auto account = MakeAccount();
  // A reply with only one token and a reply that is not JSON both leave the account without
  // tokens; only the complete pair below is taken.
  account->UpdateTokenByServerResult(R"({"data":{"accessToken":"a"}})");
  account->UpdateTokenByServerResult("not json");
  EXPECT_TRUE(account->getTunevaleAccessToken().isEmpty());
  account->UpdateTokenByServerResult(R"({"data":{"accessToken":"a","refreshToken":"r"}})");
  EXPECT_EQ(account->getTunevaleRefreshToken(), "r");
}

TEST_F(UserAccountTest, LoginReplyFillsTheAccount) {
  auto account = MakeAccount();
  // Refused because "singers" is missing. The next reply has it but is refused for its empty
  // access token.
  EXPECT_FALSE(account->updateInfoByServerResult(R"({"access_token":"a","refresh_token":"r"})"));
  EXPECT_FALSE(
      account->updateInfoByServerResult(R"({"access_token":"","refresh_token":"r","singers":[]})"));
  EXPECT_FALSE(account->isConnect());

  ASSERT_TRUE(account->updateInfoByServerResult(R"({
    "access_token":"a","refresh_token":"r",
    "singers":[{"id":"s1","font":"f1","name":"Lin"}],
    "user":{"avatarImgUrl":"https://img.example/u/me.jpg","name":"Me","unionId":"u1",
            "satinVipFlag":true},
    "chatters":[{}, {"zz":{"name":"Z"},"aa":{"name":"A","image":"https://img.example/c/a.png"}}]
  })"));
  EXPECT_TRUE(account->isConnect());
  EXPECT_EQ(account->getAfRefreshToken(), "r");
  EXPECT_EQ(account->getTunevaleName(), "Me");
  EXPECT_TRUE(account->isTunevaleSatinVipFlag());
  // The empty object gives no chatter, and the second object gives one although it has two keys.
  // QJsonObject keeps its keys sorted, so the first is "aa" and not "zz", which comes first in the
  // text. The key becomes the chatter's font.
  ASSERT_EQ(account->getChatters().size(), 1);
  EXPECT_EQ(account->getChatters()[0]->getFont(), "aa");
  EXPECT_EQ(account->getChatters()[0]->getName(), "A");
  EXPECT_EQ(account->FindChatterByFont("aa"), account->getChatters()[0]);
  // The lookup by font is case-sensitive and gives a null result when nothing matches.
  EXPECT_FALSE(account->FindChatterByFont("AA"));
  EXPECT_TRUE(singers_.GetSingerById("s1"));

  ASSERT_TRUE(account->updateInfoByServerResult(
      R"({"access_token":"a","refresh_token":"r","singers":[]})"));
  // A reply without "chatters" keeps the earlier ones, while a reply without "user" clears the
  // name.
  EXPECT_EQ(account->getChatters().size(), 1);
  EXPECT_TRUE(account->getTunevaleName().isEmpty());
}

TEST_F(UserAccountTest, EachSignInReplacesTheChattersAndSignOutClearsThem) {
  auto account = MakeAccount();
  const QString reply =
      R"({"access_token":"a","refresh_token":"r","singers":[],"chatters":[{"c1":{"name":"A"}}]})";
  ASSERT_TRUE(account->updateInfoByServerResult(reply));
  // The same reply a second time must still leave one chatter, so the list is replaced and not
  // extended.
  ASSERT_TRUE(account->updateInfoByServerResult(reply));
  ASSERT_EQ(account->getChatters().size(), 1);
  EXPECT_EQ(account->getChatters()[0]->getFont(), "c1");
  account->Logout();
  EXPECT_TRUE(account->getChatters().isEmpty());
  EXPECT_FALSE(account->FindChatterByFont("c1"));
}

TEST_F(UserAccountTest, AvatarDownloadsUnderTheUrlsFileNameOnly) {
  auto account = MakeAccount();
  QSignalSpy downloads(hub_.get(), &ModelProvider::SnReqDownloadFileByNet);
  account->setTunevaleAvatarImgUrl("https://img.example/u/me.jpg");
  account->UpdateAvatarImg();
  ASSERT_EQ(downloads.size(), 1);
  EXPECT_EQ(downloads.at(0).at(1).toString(), PathUtils::GetHeadImgPath() + "/me.jpg");
  EXPECT_EQ(downloads.at(0).at(2).value<NetworkProvider::DOWNLOAD_TYPE>(),
            NetworkProvider::DOWNLOAD_USER_AVATAR);

  // The last part of this address is the parent folder, not a file name. No request follows and
  // the count stays at one.
  account->setTunevaleAvatarImgUrl("https://img.example/u/..");
  account->UpdateAvatarImg();
  EXPECT_EQ(downloads.size(), 1);
}

TEST_F(UserAccountTest, AvatarPathFallsBackToTheDefaultResource) {
  auto account = MakeAccount();
  const QString fallback = ":/img/home/login_default";
  EXPECT_EQ(account->GetUserAvatarImgPath(), fallback);
  // Opening for writing creates an empty file. The address below names this existing file and the
  // fallback is still returned, so this file name counts as having no avatar of one's own;
  // "mine.jpg", prepared the same way, is used.
  QFile(PathUtils::GetHeadImgPath() + "/109951163323784694.jpg").open(QIODevice::WriteOnly);
  account->setTunevaleAvatarImgUrl(
      "https://p.example/oJ2sagsHHMcNat-lSmPxow==/109951163323784694.jpg");
  EXPECT_EQ(account->GetUserAvatarImgPath(), fallback);
  QFile(PathUtils::GetHeadImgPath() + "/mine.jpg").open(QIODevice::WriteOnly);
  account->setTunevaleAvatarImgUrl("https://p.example/x/mine.jpg");
  EXPECT_EQ(account->GetUserAvatarImgPath(), PathUtils::GetHeadImgPath() + "/mine.jpg");
}

TEST_F(UserAccountTest, DownloadAnswersForOtherUrlsOrTypesEmitNothing) {
  auto account = MakeAccount();
  account->setTunevaleAvatarImgUrl("https://img.example/u/me.jpg");
  QSignalSpy avatar(HomeModuleService::instance(),
                    &HomeModuleService::SnUserTunevaleAvatarImgUpdateByHomeService);
  QSignalSpy chatter(&singer_handle_, &SingerHandle::SnPreparedChatterAvatarSuccess);
  // The type is right but the address is not the account's current avatar, as for a late answer to
  // an earlier request. Only the answer with the matching address is passed on.
  emit hub_->SnRepDownloadSuccessByNet("https://img.example/u/other.jpg", "f",
                                       NetworkProvider::DOWNLOAD_USER_AVATAR, "u");
  EXPECT_TRUE(avatar.isEmpty());
  emit hub_->SnRepDownloadSuccessByNet("https://img.example/u/me.jpg", "f",
                                       NetworkProvider::DOWNLOAD_USER_AVATAR, "u");
  EXPECT_EQ(avatar.size(), 1);
  // A chatter's avatar is not compared with the user's address: "x" is accepted, and the last
  // argument, "c1", is passed on to the singer handle's signal.
  emit hub_->SnRepDownloadSuccessByNet("x", "f", NetworkProvider::DOWNLOAD_CHATTER_AVATAR, "c1");
  ASSERT_EQ(chatter.size(), 1);
  EXPECT_EQ(chatter.at(0).at(0).toString(), "c1");
}

TEST_F(UserAccountTest, LogoutErasesTheSavedSignIn) {
  auto account = MakeAccount();
  account->setTunevaleTokenInfo("a", "r");
  account->updateInfoByServerResult(
      R"({"access_token":"a","refresh_token":"r","singers":[],"user":{"unionId":"u"}})");
  // Together with the calls above this sets all the state that signing out has to clear: the saved
  // tokens, the connection and a refresh under way.
  account->setIsRefreshing(true);
  account->Logout();
  EXPECT_FALSE(account->isConnect());
  EXPECT_FALSE(account->TunevaleRfTokenIsValid());
  EXPECT_FALSE(account->isRefreshing());
  EXPECT_TRUE(store_->entries.isEmpty());
  // The date is overwritten with empty text and not removed, so the key still exists.
  EXPECT_EQ(Setting("account_refresh_token_expire_date"), "");
  // Signing out has to last beyond this account: a new one over the same store and settings must
  // find no valid sign-in.
  auto next_start = MakeAccount();
  next_start->RestoreSavedSignIn();
  EXPECT_FALSE(next_start->TunevaleRfTokenIsValid());
}

}  // namespace
}  // namespace cantiva::test

namespace cantiva::test {
namespace {

TEST_F(UserAccountTest, SynthesisCallsReadTheAccountsRefreshToken) {
  auto account = MakeAccount();
  // The account is declared before this override, so it is still alive when the override ends.
  ScopedInstanceOverride<UserAccount> scoped(account.get());
  UserAccount::instance();
  account->setAfRefreshToken("service-refresh");
  // The token was set on the account only; reading it here shows that the token source takes it
  // from the registered account.
  EXPECT_EQ(AccessTokenSource::instance()->getAfRefreshToken(), "service-refresh");
}

}  // namespace
}  // namespace cantiva::test
