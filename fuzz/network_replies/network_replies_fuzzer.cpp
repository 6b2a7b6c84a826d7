/*
 * Hands one input to the catalogue, chat, open API and account reply parsers in turn, the first
 * two as raw bytes and the others as text. Results that are dropped test only for crashes; the
 * checked ones abort the run when a rule about null entries or tokens is broken.
 */
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "models/account/account_replies.h"
#include "models/network/catalog_replies.h"
#include "models/network/chat_replies.h"
#include "models/network/open_api_replies.h"

namespace {

// Unlike assert, this still aborts in a build that defines NDEBUG.
void Require(bool holds) {
  if (!holds) std::abort();
}

template <typename List>
bool NoneNull(const List& list) {
  for (const auto& element : list) {
    if (element == nullptr) return false;
  }
  return true;
}

void ReadCatalogue(const QByteArray& body) {
  Require(NoneNull(cantiva::ParseMaterialList(body)));
  // Having no server list is a valid outcome; a list that is given must hold no null entry.
  if (const auto servers = cantiva::ParseServerList(body)) Require(NoneNull(*servers));
  cantiva::ParseTaskStatus(body);
}

void ReadChat(const QByteArray& body) {
  cantiva::ParseChatReply(body);
  cantiva::FeedbackAccepted(body);
}

void ReadOpenApi(const QString& body) {
  QString token;
  QString url;
  QString key;
  cantiva::JStr2TunevaleAnonymous(body, token);
  cantiva::JStr2TunevaleQRCode(body, url, key);
  if (const auto qr = cantiva::ReadQrLoginReply(body)) {
    // Only a confirmed sign-in hands over tokens.
    Require(qr->status == cantiva::QrLoginReply::kConfirmed ||
            (qr->access_token.isEmpty() && qr->refresh_token.isEmpty()));
  }
}

void ReadAccount(const QString& body) {
  cantiva::ReadTokenRefresh(body);
  // A sign-in lacking either token must come back as no result, not as a half-filled one.
  if (const auto sign_in = cantiva::ReadSignIn(body)) {
    Require(!sign_in->tokens.access_token.isEmpty() && !sign_in->tokens.refresh_token.isEmpty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // Invalid UTF-8 turns into replacement characters here, so the text parsers never meet the
  // damaged bytes themselves.
  const QString text = QString::fromUtf8(bytes);
  ReadCatalogue(bytes);
  ReadChat(bytes);
  ReadOpenApi(text);
  ReadAccount(text);
  return 0;
}
