#include "view/common/theme/theme.h"

namespace cantiva::theme {

const QHash<QString, QString>& StyleValues() {
  static const QHash<QString, QString> values{
      {"panel", kPanel},
      {"surface", kSurface},
      {"home_ground", kHomeGround},
      {"login_ground", kLoginGround},
      {"accent", kAccent},
      {"accent_blue", kAccentBlue},
      {"reverb_blue", kReverbBlue},
      {"selection_blue", kSelectionBlue},
      {"separator", kSeparator},
      {"menu_separator", kMenuSeparator},
      {"caption_text", kCaptionText},
      {"placeholder_text", kPlaceholderText},
      {"text", kText},
      {"font_small", kFontSmall},
      {"font_log", kFontLog},
      {"font_compact", kFontCompact},
      {"font_body", kFontBody},
      {"font_message", kFontMessage},
      {"font_title", kFontTitle},
      {"radius", kRadius},
      {"radius_large", kRadiusLarge},
  };
  return values;
}

}  // namespace cantiva::theme
