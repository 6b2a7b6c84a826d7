#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "models/account/chatter.h"
#include "models/account/credential_store.h"
#include "models/network/network_provider.h"

namespace cantiva {

// The signed-in user: the music platform's token pair with the expiry of its refresh token,
// the account service's token pair, the profile, the chatters and the refreshing flag.
//
// The Tunevale pair survives a restart only in the secure credential store; the settings
// file holds the expiry and never a token. No token is logged or shown. Every field sits
// behind the account's lock and getters return copies, since the user-interface thread,
// the network thread and the rendering threads all use the account.
class UserAccount : public QObject {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;

  static constexpr char kAccessTokenEntry[] = "account_tunevale_access_token";
  static constexpr char kRefreshTokenEntry[] = "account_tunevale_refresh_token";

  // The process-wide account; the first call also makes it the source of the synthesis
  // service's credential.
  static UserAccount* instance();

  // Uses the system credential store, made on first use, and the system clock.
  UserAccount();
  UserAccount(std::shared_ptr<CredentialStore> store, Clock clock);

  // Stores a new Tunevale pair with an expiry of now + 7 days - 5 s; nothing when either
  // token is empty.
  void setTunevaleTokenInfo(const QString& access_token, const QString& refresh_token);
  // Reads the pair out of the platform's token-refresh reply.
  void UpdateTokenByServerResult(const QString& reply_text);
  // Reads the account service's login reply; true when accepted.
  bool updateInfoByServerResult(const QString& reply_text);
  // Restores the saved sign-in at start: the pair from the secure store (moving tokens that
  // earlier versions left in the settings file there, and erasing them from the file) and
  // the expiry from the settings.
  void RestoreSavedSignIn();

  bool TunevaleRfTokenIsValid() const;
  bool isConnect() const;
  QString GetUserAvatarImgPath() const;
  std::shared_ptr<Chatter> FindChatterByFont(const QString& font_id) const;
  void UpdateAvatarImg();
  void UpdateChatterAvatarImg();
  void Logout();

  bool isRefreshing() const;
  void setIsRefreshing(bool refreshing);
  QString getAfAccessToken() const;
  void setAfAccessToken(const QString& token);
  QString getAfRefreshToken() const;
  void setAfRefreshToken(const QString& token);
  QString getTunevaleAccessToken() const;
  void setTunevaleAccessToken(const QString& token);
  QString getTunevaleRefreshToken() const;
  void setTunevaleRefreshToken(const QString& token);
  QString getTunevaleName() const;
  void setTunevaleName(const QString& name);
  QString getTunevaleAvatarImgUrl() const;
  void setTunevaleAvatarImgUrl(const QString& url);
  QString getTunevaleUnionId() const;
  void setTunevaleUnionId(const QString& union_id);
  QString getPhoneNum() const;
  void setPhoneNum(const QString& phone);
  QDateTime getTunevaleRfTokenExpireTime() const;
  void setTunevaleRfTokenExpireTime(const QDateTime& time);
  QList<std::shared_ptr<Chatter>> getChatters() const;
  bool isTunevaleSatinVipFlag() const;
  void setTunevaleSatinVipFlag(bool flag);

 public slots:
  void SlUpdateTunevaleAvatarImgUrlSuccess(const QString& url, const QString& file,
                                           NetworkProvider::DOWNLOAD_TYPE type, const QString& id);
  void SlUpdateChatterAvatarImgSuccess(const QString& url, const QString& file,
                                       NetworkProvider::DOWNLOAD_TYPE type, const QString& id);

 private:
  CredentialStore& store();
  // The local copy of an image URL in the image folder; empty when the URL's file name is
  // not a plain file name.
  static QString LocalImageOf(const QString& url);

  mutable QMutex mutex_;
  std::shared_ptr<CredentialStore> store_;
  Clock clock_;
  bool refreshing_ = false;
  QString af_access_token_;
  QString af_refresh_token_;
  QString tunevale_access_token_;
  QString tunevale_refresh_token_;
  QString name_;
  QString avatar_url_;
  QString union_id_;
  QString phone_num_;
  QDateTime refresh_token_expire_time_;
  QList<std::shared_ptr<Chatter>> chatters_;
  bool satin_vip_ = false;
};

}  // namespace cantiva
