/*
 * Holds the user's chat message on its way to the request and names the other types that the
 * network signals pass around, without pulling in their definitions.
 */
#pragma once

#include <QMetaType>
#include <QString>

namespace cantiva {

// One message of the user to a chat persona.
class ChatRequestInfo {
 public:
  ChatRequestInfo() = default;
  ChatRequestInfo(const QString& chatter, const QString& text) : chatter_(chatter), text_(text) {}

  const QString& GetChatter() const { return chatter_; }
  void SetChatter(const QString& chatter) { chatter_ = chatter; }
  const QString& getText() const { return text_; }
  void setText(const QString& text) { text_ = text; }

 private:
  QString chatter_;
  QString text_;
};

class ChatInfo;
class DebugServerInfo;
class MaterialData;

}  // namespace cantiva

namespace AeaQt {
class HttpResponse;
}  // namespace AeaQt

// Lets Qt's meta-type system handle the pointer although HttpResponse is only declared here.
Q_DECLARE_OPAQUE_POINTER(AeaQt::HttpResponse*)
