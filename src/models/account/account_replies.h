#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

#include "models/account/chatter.h"

namespace cantiva {

// Readers of the application service's account answers. They only read; the account decides
// what to keep.

struct TokenPair {
  QString access_token;
  QString refresh_token;
};
// A token refresh: "data"."accessToken" and "data"."refreshToken"; nothing unless the answer is
// an object whose "data" holds both.
std::optional<TokenPair> ReadTokenRefresh(const QString& body);

struct SignInReply {
  TokenPair tokens;
  QString avatar_url;
  QString name;
  QString union_id;
  bool satin_vip = false;
  // Present when the answer has "chatters": one per non-empty element, whose first key (in
  // ascending order) is the chatter's font and whose value holds "name" and "image".
  std::optional<QList<Chatter>> chatters;
  QJsonArray singers;
};
// A sign-in: "access_token", "refresh_token" and "singers" must be there, the two tokens not
// empty; "user" gives the profile.
std::optional<SignInReply> ReadSignIn(const QString& body);

}  // namespace cantiva
