/*
 * Parses the JSON text of two kinds of account answer into plain structures, or into nothing when
 * required parts are missing. Both readers rely on Qt's lenient conversions: a value of the wrong
 * type becomes an empty object, array or text, and the checks on keys and emptiness then decide.
 * No state is kept between calls.
 */
#include "models/account/account_replies.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace cantiva {

std::optional<TokenPair> ReadTokenRefresh(const QString& body) {
  const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
  // Text that does not parse gives a null document, which is rejected here too.
  if (!document.isObject()) return std::nullopt;
  const QJsonObject root = document.object();
  if (!root.contains("data")) return std::nullopt;
  const QJsonObject data = root.value("data").toObject();
  if (!data.contains("accessToken") || !data.contains("refreshToken")) return std::nullopt;
  // Empty or non-string tokens pass through as empty texts; UserAccount::setTunevaleTokenInfo
  // ignores such a pair.
  return TokenPair{data.value("accessToken").toString(), data.value("refreshToken").toString()};
}

namespace {

QList<Chatter> ReadChatters(const QJsonArray& elements) {
  QList<Chatter> chatters;
  for (const QJsonValue& value : elements) {
    const QJsonObject element = value.toObject();
    // An element that is not an object has become an empty one and is skipped as well.
    if (element.isEmpty()) continue;
    const QString font_id = element.keys().first();  // keys() is in ascending order
    const QJsonObject member = element.value(font_id).toObject();
    Chatter chatter;
    chatter.setFont(font_id);
    chatter.setName(member.value("name").toString());
    chatter.setImage(member.value("image").toString());
    chatters.append(chatter);
  }
  return chatters;
}

}  // namespace

std::optional<SignInReply> ReadSignIn(const QString& body) {
  const QJsonObject root = QJsonDocument::fromJson(body.toUtf8()).object();
  if (!root.contains("access_token") || !root.contains("refresh_token") ||
      !root.contains("singers")) {
    return std::nullopt;
  }
  SignInReply reply;
  reply.tokens = {root.value("access_token").toString(), root.value("refresh_token").toString()};
  // This also rejects tokens that are present but not strings, since toString() turns them into
  // empty texts.
  if (reply.tokens.access_token.isEmpty() || reply.tokens.refresh_token.isEmpty()) {
    return std::nullopt;
  }
  // Without "user" the profile texts stay empty and the flag false; the sign-in still counts.
  const QJsonObject user = root.value("user").toObject();
  reply.avatar_url = user.value("avatarImgUrl").toString();
  reply.name = user.value("name").toString();
  reply.union_id = user.value("unionId").toString();
  reply.satin_vip = user.value("satinVipFlag").toBool(false);
  // An absent list and an empty one differ: UserAccount keeps its previous chatters for the first
  // and drops them for the second.
  if (root.contains("chatters")) reply.chatters = ReadChatters(root.value("chatters").toArray());
  reply.singers = root.value("singers").toArray();
  return reply;
}

}  // namespace cantiva
