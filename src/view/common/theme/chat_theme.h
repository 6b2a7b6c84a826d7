#pragma once

#include <QHash>
#include <QSize>
#include <QString>

// Colours and sizes of the chat dock, declared once; its style file names the colours as
// @token@ (see Palette()).
namespace cantiva::theme::chat {

inline constexpr char kHeader[] = "#35383D";
inline constexpr char kTitleText[] = "#9C9EA0";
inline constexpr char kBadge[] = "#FF3A3A";
inline constexpr char kList[] = "#282C30";
inline constexpr char kField[] = "#35383D";
inline constexpr char kIdleInput[] = "#8E8D8D";
inline constexpr char kInput[] = "white";
inline constexpr char kUserMessage[] = "#801C1F22";
inline constexpr char kMessageText[] = "white";

inline constexpr QSize kDockMinSize{400, 200};
inline constexpr int kDockTopMargin = 10;
inline constexpr int kHeaderHeight = 42;
inline constexpr int kHeaderLeftMargin = 23;
inline constexpr int kHeaderSpacing = 5;
inline constexpr int kBadgeMaxHeight = 15;
inline constexpr int kInputAreaHeight = 57;
inline constexpr int kInputAreaSideMargin = 40;
inline constexpr int kFieldHeight = 33;
inline constexpr int kFieldSpacing = 10;
inline constexpr int kListScrollStep = 100;

inline constexpr QSize kRowMinSize{200, 78};
inline constexpr int kRowSpacing = 10;
inline constexpr int kRowSideMargin = 40;
inline constexpr int kRowTopMargin = 24;
inline constexpr QSize kAvatarSize{30, 30};
inline constexpr int kVerdictBarMinHeight = 24;
inline constexpr int kVerdictBarRightMargin = 30;
inline constexpr QSize kVerdictButtonSize{18, 18};
// Every line of a message is this high; a list item is the text's height plus the row's
// margins and verdict bar.
inline constexpr int kLineHeight = 25;
inline constexpr int kRowExtraHeight = 55;

inline QHash<QString, QString> Palette() {
  return {{"chat_header", kHeader},
          {"chat_title", kTitleText},
          {"chat_badge", kBadge},
          {"chat_list", kList},
          {"chat_field", kField},
          {"chat_idle_input", kIdleInput},
          {"chat_input", kInput},
          {"chat_user_message", kUserMessage},
          {"chat_message_text", kMessageText}};
}

}  // namespace cantiva::theme::chat
