#pragma once

#include <QString>

namespace cantiva::chat_text {

// The rich text a message row shows: |content| HTML-escaped, so that neither the user nor the
// service can make a message render markup or load anything, with its line feeds kept.
QString MessageMarkup(const QString& content);

// The greeting the persona |chatter_name| gives the user |user_name| the first time the chat
// is opened.
QString WelcomeText(const QString& user_name, const QString& chatter_name);

}  // namespace cantiva::chat_text
