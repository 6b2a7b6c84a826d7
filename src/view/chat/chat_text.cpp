/*
 * Builds the strings of the chat from fixed templates: the markup around a message and the welcome
 * text, which passes through that markup like other messages when its row is built.
 */
#include "view/chat/chat_text.h"

#include "view/common/theme/chat_theme.h"

namespace cantiva::chat_text {

namespace {

constexpr char kMessageMarkup[] =
    "<p style='line-height:%1px; width:100% ; white-space: pre-wrap; '>%2</p>";
constexpr char kWelcome[] =
    "欢迎%1！\n（跳着向你跑来）我是宇宙第一美少女%2，希望我的存在能够带给你特别的意义✨\n"
    "如果我们的软件有任何让你不懂的地方欢迎随时问我，我都会尽全力为你解答，哪怕我不懂的我也会问"
    "问我们亲爱的同事嘿嘿，（悄悄告诉你）我们的产品和开发团队还在开发更多好用的功能敬请期待哟~\n"
    "最后，以后的创作中也要时常记得点右上角的「聊天」按钮找我玩呀！让我来陪伴你的音乐之旅吧~";

}  // namespace

QString MessageMarkup(const QString& content) {
  // Both values go into one arg() call, which fills the places in a single pass: a message
  // containing "%1" keeps it as written.
  return QString::fromLatin1(kMessageMarkup)
      .arg(QString::number(theme::chat::kLineHeight), content.toHtmlEscaped());
}

QString WelcomeText(const QString& user_name, const QString& chatter_name) {
  return QString::fromUtf8(kWelcome).arg(user_name, chatter_name);
}

}  // namespace cantiva::chat_text
