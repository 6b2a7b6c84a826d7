/*
 * Holds the signed-in user's state: two token pairs, the profile and the chatters, with mutex_
 * guarding the fields. The tunevale pair goes to the credential store and its expiry to the
 * settings, from where RestoreSavedSignIn brings them back; the af pair comes with a sign-in reply
 * and is held in memory here. Methods release the lock before they call the store, the hub or
 * other services, because those calls can lead back into the account. Avatars are taken from local
 * files, or downloaded and announced by the two download slots.
 */
#include "models/account/user_account.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <mutex>

#include "ai/engine/access_token_source.h"
#include "models/account/account_replies.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/home_module_service.h"
#include "models/singer/singer_handle.h"
#include "models/util/model_log.h"
#include "util/path_utils.h"
#include "util/single_instance.h"

namespace cantiva {

namespace {

constexpr char kDefaultAvatarResource[] = ":/img/home/%1";
constexpr char kDefaultAvatarName[] = "login_default";
// Ends of avatar addresses that GetUserAvatarImgPath treats as having no picture of one's own,
// showing the program's default instead.
constexpr const char* kPlatformDefaultAvatars[] = {
    "oJ2sagsHHMcNat-lSmPxow==/109951163323784694.jpg",
    "SUeqMM8HOIpHv9Nhl9qt9w==/109951165647004069.jpg",
};

// Hands the synthesis service the refresh token of whichever account instance() returns.
class AccountTokenSource : public AccessTokenSource {
 public:
  QString getAfRefreshToken() const override {
    return UserAccount::instance()->getAfRefreshToken();
  }
};

constexpr char kStoreRefusedWarning[] =
    "The secure credential store refused the sign-in; it lasts this session only";

ModelProvider* Hub() { return ModelProvider::instance(); }

// An empty text clears the date: it parses to an invalid QDateTime on the next restore.
void SaveExpiry(const QString& text) {
  Hub()->LocalReqPutData(settings::kGroupAccount, settings::kAccountRefreshTokenExpireDate, text);
}

}  // namespace

UserAccount* UserAccount::instance() {
  static std::once_flag installed;
  // Runs before the first account is handed out. The lambda merely creates the source; calling
  // instance() inside it would enter call_once again on the same flag and deadlock.
  std::call_once(installed,
                 [] { AccessTokenSource::set_instance(std::make_shared<AccountTokenSource>()); });
  return SingleInstance<UserAccount>::Get();
}

// A null store means that store() makes the system one on first use.
UserAccount::UserAccount() : UserAccount(nullptr, &QDateTime::currentDateTime) {}

UserAccount::UserAccount(std::shared_ptr<CredentialStore> store, Clock clock)
    : store_(std::move(store)), clock_(std::move(clock)) {
  // Both slots hear of each finished download and pick out their own by its type.
  connect(Hub(), &ModelProvider::SnRepDownloadSuccessByNet, this,
          &UserAccount::SlUpdateTunevaleAvatarImgUrlSuccess);
  connect(Hub(), &ModelProvider::SnRepDownloadSuccessByNet, this,
          &UserAccount::SlUpdateChatterAvatarImgSuccess);
}

// The system store is made outside the lock: finding out whether a secret service answers
// serves events on this thread meanwhile, and those may read the account.
CredentialStore& UserAccount::store() {
  {
    QMutexLocker lock(&mutex_);
    if (store_) return *store_;
  }
  std::shared_ptr<CredentialStore> made = MakeSystemCredentialStore();
  QMutexLocker lock(&mutex_);
  // Two threads may each have made a store meanwhile; the first to get here wins, and the other's
  // is dropped when it returns.
  if (!store_) store_ = std::move(made);
  return *store_;
}

void UserAccount::setTunevaleTokenInfo(const QString& access_token, const QString& refresh_token) {
  // A pair with either half empty is ignored as a whole, leaving the tokens and expiry as they
  // were.
  if (access_token.isEmpty() || refresh_token.isEmpty()) return;
  {
    // Memory is set first, so the sign-in works for this session even if the store refuses it. The
    // lock ends with the block because store() takes the same mutex.
    QMutexLocker lock(&mutex_);
    tunevale_access_token_ = access_token;
    tunevale_refresh_token_ = refresh_token;
  }
  CredentialStore& secure = store();
  // If the access token is refused, the refresh token is not tried.
  if (!secure.Write(kAccessTokenEntry, access_token) ||
      !secure.Write(kRefreshTokenEntry, refresh_token)) {
    LOG(WARNING) << kStoreRefusedWarning;
  }
  // Seven days less five seconds: a pair set on 1 March at 12:00:00 counts as expired from 8 March
  // at 11:59:55.
  const QDateTime expiry = clock_().addDays(7).addSecs(-5);
  SaveExpiry(expiry.toString(settings::kExpireDateFormat));
  QMutexLocker lock(&mutex_);
  refresh_token_expire_time_ = expiry;
}

// Loads the tunevale pair and its expiry, preferring the credential store over the settings file.
// The fields are filled in one locked step at the end, after all reading and moving is done.
void UserAccount::RestoreSavedSignIn() {
  CredentialStore& secure = store();
  QString access = secure.Read(kAccessTokenEntry);
  QString refresh = secure.Read(kRefreshTokenEntry);
  // Read even when the store has tokens, because leftovers in the settings must be wiped below in
  // either case.
  const QString legacy_access =
      Hub()->LocalReqGetQStrData(settings::kGroupAccount, settings::kAccountTunevaleAccessToken,
                                 settings::kAccountTokenDefault);
  const QString legacy_refresh =
      Hub()->LocalReqGetQStrData(settings::kGroupAccount, settings::kAccountTunevaleRefreshToken,
                                 settings::kAccountTokenDefault);
  // Settings tokens are taken over when the store has neither token; a store holding just one is
  // left as it is.
  if (access.isEmpty() && refresh.isEmpty()) {
    // Tokens of earlier versions move to the secure store; ones it refuses last this session.
    access = legacy_access;
    refresh = legacy_refresh;
    bool moved = true;
    // Write stands before "&& moved" so that the refresh token is still tried after the access
    // token was refused.
    if (!access.isEmpty()) moved = secure.Write(kAccessTokenEntry, access) && moved;
    if (!refresh.isEmpty()) moved = secure.Write(kRefreshTokenEntry, refresh) && moved;
    if (!moved) LOG(WARNING) << kStoreRefusedWarning;
  }
  // Tokens never stay in the settings file, whether or not they could be moved.
  if (!legacy_access.isEmpty()) {
    Hub()->LocalReqPutData(settings::kGroupAccount, settings::kAccountTunevaleAccessToken,
                           QString());
  }
  if (!legacy_refresh.isEmpty()) {
    Hub()->LocalReqPutData(settings::kGroupAccount, settings::kAccountTunevaleRefreshToken,
                           QString());
  }
  const QString expiry =
      Hub()->LocalReqGetQStrData(settings::kGroupAccount, settings::kAccountRefreshTokenExpireDate,
                                 settings::kAccountRefreshTokenExpireDateDefault);
  QMutexLocker lock(&mutex_);
  tunevale_access_token_ = access;
  tunevale_refresh_token_ = refresh;
  // A missing or malformed date becomes an invalid one, which TunevaleRfTokenIsValid rejects.
  refresh_token_expire_time_ = QDateTime::fromString(expiry, settings::kExpireDateFormat);
}

void UserAccount::UpdateTokenByServerResult(const QString& reply_text) {
  // An answer that cannot be read leaves the current tokens in place.
  if (const std::optional<TokenPair> tokens = ReadTokenRefresh(reply_text)) {
    setTunevaleTokenInfo(tokens->access_token, tokens->refresh_token);
  }
}

// Applies a sign-in reply in steps: profile, chatters, singers, tokens, avatar. A reply that
// ReadSignIn rejects changes nothing and returns false. The lock is taken anew for each group of
// fields, as the calls in between take it themselves or reach other services.
bool UserAccount::updateInfoByServerResult(const QString& reply_text) {
  const std::optional<SignInReply> reply = ReadSignIn(reply_text);
  if (!reply) return false;
  {
    QMutexLocker lock(&mutex_);
    avatar_url_ = reply->avatar_url;
    name_ = reply->name;
    union_id_ = reply->union_id;
    satin_vip_ = reply->satin_vip;
  }
  if (reply->chatters) {
    QList<std::shared_ptr<Chatter>> received;
    for (const Chatter& chatter : *reply->chatters)
      received.append(std::make_shared<Chatter>(chatter));
    {
      // Each sign-in brings the whole list offered to this user; it replaces the previous one.
      QMutexLocker lock(&mutex_);
      chatters_ = received;
    }
    UpdateChatterAvatarImg();
  }
  SingerHandle::instance()->LoadSingerByUserJsonData(reply->singers);
  {
    QMutexLocker lock(&mutex_);
    // Stored after the singers are loaded: on a first sign-in isConnect() turns true only once the
    // catalogue has been given them.
    af_access_token_ = reply->tokens.access_token;
    af_refresh_token_ = reply->tokens.refresh_token;
  }
  // Comes after the address and union id are stored, since both are read back for the download.
  UpdateAvatarImg();
  return true;
}

bool UserAccount::TunevaleRfTokenIsValid() const {
  QMutexLocker lock(&mutex_);
  // The expiry moment itself no longer counts as valid. An invalid date must be ruled out
  // explicitly rather than left to the comparison.
  return !tunevale_refresh_token_.isEmpty() && refresh_token_expire_time_.isValid() &&
         clock_() < refresh_token_expire_time_;
}

bool UserAccount::isConnect() const {
  QMutexLocker lock(&mutex_);
  // Looks at the af pair and the union id; the tunevale pair and its expiry play no part.
  return !af_access_token_.isEmpty() && !af_refresh_token_.isEmpty() && !union_id_.isEmpty();
}

// Maps an image address to its place in the head image folder. Callers take an empty result to
// mean that the address gives no usable file.
QString UserAccount::LocalImageOf(const QString& url) {
  return PathUtils::FileInFolder(PathUtils::GetHeadImgPath(),
                                 PathUtils::GetFileNameWithTypeByUrl(url));
}

// Returns a path that can be shown right away: the local copy if it exists, otherwise
// ":/img/home/login_default". It starts no download; UpdateAvatarImg does that.
QString UserAccount::GetUserAvatarImgPath() const {
  const QString fallback = QString(kDefaultAvatarResource).arg(kDefaultAvatarName);
  const QString url = getTunevaleAvatarImgUrl();
  if (url.isEmpty()) return fallback;
  for (const char* tail : kPlatformDefaultAvatars) {
    // Comparing just the end makes the host and the leading part of the address irrelevant.
    if (url.endsWith(QLatin1String(tail), Qt::CaseSensitive)) return fallback;
  }
  const QString local = LocalImageOf(url);
  return !local.isEmpty() && QFile::exists(local) ? local : fallback;
}

std::shared_ptr<Chatter> UserAccount::FindChatterByFont(const QString& font_id) const {
  QMutexLocker lock(&mutex_);
  for (const auto& chatter : chatters_) {
    // With duplicate fonts the first one wins. The result shares ownership, so it outlives a
    // Logout that clears the list.
    if (chatter->getFont() == font_id) return chatter;
  }
  return nullptr;
}

void UserAccount::UpdateAvatarImg() {
  const QString url = getTunevaleAvatarImgUrl();
  if (url.isEmpty()) return;
  const QString local = LocalImageOf(url);
  if (local.isEmpty()) return;
  // A picture already on disk is announced at once; otherwise the announcement comes from the
  // download slot.
  if (QFile::exists(local)) {
    emit HomeModuleService::instance()->SnUserTunevaleAvatarImgUpdateByHomeService();
    return;
  }
  emit Hub()->SnReqDownloadFileByNet(url, local, NetworkProvider::DOWNLOAD_USER_AVATAR,
                                     getTunevaleUnionId());
}

void UserAccount::UpdateChatterAvatarImg() {
  // Walks a copy of the list, so the lock is not held while signals run their receivers.
  for (const auto& chatter : getChatters()) {
    if (chatter->getImage().isEmpty()) continue;
    const QString local = LocalImageOf(chatter->getImage());
    if (local.isEmpty()) continue;
    if (QFile::exists(local)) {
      emit SingerHandle::instance()->SnPreparedChatterAvatarSuccess(chatter->getFont());
    } else {
      // The font is passed as the id of the download, the value by which the chatter is named when
      // its picture is announced.
      emit Hub()->SnReqDownloadFileByNet(
          chatter->getImage(), local, NetworkProvider::DOWNLOAD_CHATTER_AVATAR, chatter->getFont());
    }
  }
}

void UserAccount::SlUpdateTunevaleAvatarImgUrlSuccess(const QString& url, const QString&,
                                                      NetworkProvider::DOWNLOAD_TYPE type,
                                                      const QString&) {
  // The address check drops a late download that belongs to an avatar which has since been
  // replaced.
  if (type != NetworkProvider::DOWNLOAD_USER_AVATAR || url != getTunevaleAvatarImgUrl()) return;
  emit HomeModuleService::instance()->SnUserTunevaleAvatarImgUpdateByHomeService();
}

void UserAccount::SlUpdateChatterAvatarImgSuccess(const QString&, const QString&,
                                                  NetworkProvider::DOWNLOAD_TYPE type,
                                                  const QString& id) {
  if (type != NetworkProvider::DOWNLOAD_CHATTER_AVATAR) return;
  emit SingerHandle::instance()->SnPreparedChatterAvatarSuccess(id);
}

// Signs the user out in the store and the settings first, then in memory. The tokens have to go
// from all of these, or RestoreSavedSignIn would bring the sign-in back.
void UserAccount::Logout() {
  {
    // Locked in its own block, because store() below takes the same mutex.
    QMutexLocker lock(&mutex_);
    refreshing_ = false;
  }
  CredentialStore& secure = store();
  secure.Erase(kAccessTokenEntry);
  secure.Erase(kRefreshTokenEntry);
  Hub()->LocalReqPutData(settings::kGroupAccount, settings::kAccountTunevaleAccessToken, QString());
  Hub()->LocalReqPutData(settings::kGroupAccount, settings::kAccountTunevaleRefreshToken,
                         QString());
  SaveExpiry(QString());
  QMutexLocker lock(&mutex_);
  af_access_token_.clear();
  af_refresh_token_.clear();
  tunevale_access_token_.clear();
  // An empty refresh token is enough to make TunevaleRfTokenIsValid() false.
  tunevale_refresh_token_.clear();
  name_.clear();
  avatar_url_.clear();
  union_id_.clear();
  chatters_.clear();
}

// Defines a locked getter and setter for one field. The getter returns a copy, so the caller's
// value cannot change under it when another thread sets the field.
#define CANTIVA_ACCOUNT_FIELD(Type, getter, setter, field) \
  Type UserAccount::getter() const {                       \
    QMutexLocker lock(&mutex_);                            \
    return field;                                          \
  }                                                        \
  void UserAccount::setter(const Type& value) {            \
    QMutexLocker lock(&mutex_);                            \
    field = value;                                         \
  }

// These setters change memory alone. To have a tunevale pair stored and its expiry renewed, go
// through setTunevaleTokenInfo.
CANTIVA_ACCOUNT_FIELD(QString, getAfAccessToken, setAfAccessToken, af_access_token_)
CANTIVA_ACCOUNT_FIELD(QString, getAfRefreshToken, setAfRefreshToken, af_refresh_token_)
CANTIVA_ACCOUNT_FIELD(QString, getTunevaleAccessToken, setTunevaleAccessToken,
                      tunevale_access_token_)
CANTIVA_ACCOUNT_FIELD(QString, getTunevaleRefreshToken, setTunevaleRefreshToken,
                      tunevale_refresh_token_)
CANTIVA_ACCOUNT_FIELD(QString, getTunevaleName, setTunevaleName, name_)
CANTIVA_ACCOUNT_FIELD(QString, getTunevaleAvatarImgUrl, setTunevaleAvatarImgUrl, avatar_url_)
CANTIVA_ACCOUNT_FIELD(QString, getTunevaleUnionId, setTunevaleUnionId, union_id_)
CANTIVA_ACCOUNT_FIELD(QString, getPhoneNum, setPhoneNum, phone_num_)
CANTIVA_ACCOUNT_FIELD(QDateTime, getTunevaleRfTokenExpireTime, setTunevaleRfTokenExpireTime,
                      refresh_token_expire_time_)

#undef CANTIVA_ACCOUNT_FIELD

bool UserAccount::isRefreshing() const {
  QMutexLocker lock(&mutex_);
  return refreshing_;
}

void UserAccount::setIsRefreshing(bool refreshing) {
  // Logout also resets this flag, so a refresh under way at that moment no longer shows as
  // running.
  QMutexLocker lock(&mutex_);
  refreshing_ = refreshing;
}

bool UserAccount::isTunevaleSatinVipFlag() const {
  QMutexLocker lock(&mutex_);
  return satin_vip_;
}

void UserAccount::setTunevaleSatinVipFlag(bool flag) {
  QMutexLocker lock(&mutex_);
  satin_vip_ = flag;
}

QList<std::shared_ptr<Chatter>> UserAccount::getChatters() const {
  QMutexLocker lock(&mutex_);
  // The list is copied but the chatters are shared: a change to one is seen by all holders and is
  // not covered by mutex_.
  return chatters_;
}

}  // namespace cantiva
