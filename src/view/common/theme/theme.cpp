/*
 * Turns a named style file into finished style sheet text by replacing tokens enclosed in two @
 * signs. StyleSheet makes sure the resource is registered, reads the file, then applies the
 * caller's values and after them the fixed palette. That order lets a caller override a palette
 * colour for one sheet. No result is cached, so each call reads the file again.
 */
#include "view/common/theme/theme.h"

#include <QFile>
#include <utility>

#include "view/common/theme/guide_theme.h"
#include "view/common/theme/lane_theme.h"

// Registers the style files before their first read: class constants read them during
// static initialisation, which may come before the resource's own registration.
static void RegisterStyleFiles() {
  // A function-local static runs its initialiser once, on the first call, and C++ makes that safe
  // when several threads arrive together. Later calls only pass over it.
  static const bool registered = [] {
    // The macro declares an external function, so it must be expanded outside any namespace;
    // moving this helper into cantiva::theme would break the link.
    Q_INIT_RESOURCE(cantiva_styles);
    return true;
  }();
  (void)registered;
}

namespace cantiva::theme {

namespace {

// The name is appended as it stands, with no suffix added: "toast_frame" opens
// ":/style/toast_frame".
constexpr char kStylePrefix[] = ":/style/";

// The tokens that style files may name, each bound to its colour above.
constexpr std::pair<const char*, const char*> kPalette[] = {
    {"dialog_title", kDialogTitleBackground},
    {"dialog_body", kDialogBody},
    {"dialog_confirm", kDialogConfirm},
    {"dialog_other", kDialogOtherButton},
    {"dialog_hint", kDialogHint},
    {"dialog_note", kDialogNote},
    {"dialog_separator", kDialogSeparator},
    {"preferences_strip", kPreferencesStrip},
    {"preferences_label", kPreferencesLabel},
    {"preferences_device_label", kPreferencesDeviceLabel},
    {"preferences_cancel_text", kPreferencesCancelText},
    {"preferences_cancel_bg", kPreferencesCancelBackground},
    {"preferences_separator", kPreferencesSeparator},
    {"about_version", kAboutVersionText},
    {"about_notice", kAboutNotice},
    {"crash_check_text", kCrashCheckText},
    {"update_separator", kUpdateSeparator},
    {"update_progress_track", kUpdateProgressTrack},
    {"update_progress_chunk", kUpdateProgressChunk},
    {"feedback_link", kFeedbackLink},
    {"shortcut_text", kShortcutText},
    {"shortcut_key_cap", kShortcutKeyCap},
    {"shortcut_scroll_track", kShortcutScrollTrack},
    {"shortcut_scroll_hover", kShortcutScrollHandleHover},
    {"search_selection", kSearchSelection},
    {"login_hint", kLoginHintText},
    {"login_overlay", kLoginCodeOverlay},
    {"login_link", kLoginLink},
    {"login_idle_button", kLoginIdleButton},
    {"login_check_text", kLoginCheckText},
    {"login_notice_border", kLoginNoticeBorder},
    {"black_user_message", kBlackUserMessage},
    {"black_user_contact", kBlackUserContact},
    {"account_name", kAccountNameText},
    {"panel", kPanel},
    {"surface", kSurface},
    {"home_ground", kHomeGround},
    {"home_hover_border", kHomeHoverBorder},
    {"home_pressed", kHomePressed},
    {"home_focus_border", kHomeFocusBorder},
    {"banner_button", kBannerButton},
    {"login_ground", kLoginGround},
    {"work_heading", kWorkHeadingText},
    {"work_row", kWorkRowText},
    {"work_rule", kWorkRule},
    {"work_welcome", kWorkWelcomeText},
    {"accent", kAccent},
    {"accent_blue", kAccentBlue},
    {"separator", kSeparator},
    {"menu_separator", kMenuSeparator},
    {"caption_text", kCaptionText},
    {"text", kText},
    {"singer_row_idle", kSingerRowIdle},
    {"singer_dock", kSingerDock},
    {"singer_text", kSingerText},
    {"placeholder_text", kPlaceholderText},
    {"font_small", kFontSmall},
    {"font_log", kFontLog},
    {"font_body", kFontBody},
    {"font_message", kFontMessage},
    {"font_title", kFontTitle},
    {"radius", kRadius},
    {"radius_large", kRadiusLarge},
    {"song_entry", kSongDialogEntry},
    {"song_button_border", kSongDialogButtonBorder},
    {"song_soft_text", kSongDialogSoftText},
    {"song_grey_text", kSongDialogGreyText},
    {"song_separator", kSongDialogSeparator},
    {"song_hover", kSongDialogHover},
    {"song_tap_button", kSongDialogTapButton},
    {"song_held_text", kSongDialogHeldText},
    {"song_unavailable", kSongDialogUnavailable},
    {"top_bar_ground", kTopBarGround},
    {"top_bar_play_group", kTopBarPlayGroup},
    {"top_bar_field", kTopBarField},
    {"top_bar_border", kTopBarBorder},
    {"editor_seam", kEditorSeam},
    {"lane_header", lanes::kHeaderBackground},
    {"lane_title", lanes::kHeaderTitle},
    {"lane_popup", lanes::kMarkPopupBackground},
    {"lane_popup_cancel", lanes::kMarkPopupCancel},
    {"lane_popup_confirm", lanes::kMarkPopupConfirm},
    {"guide_notice_body", guide_theme::kNoticeBody},
    {"guide_notice_title", guide_theme::kNoticeTitleBar},
    {"guide_notice_cancel", guide_theme::kNoticeCancel},
    {"guide_notice_confirm", guide_theme::kNoticeConfirm},
    {"guide_notice_text", guide_theme::kNoticeText},
    {"guide_key_white", guide_theme::kKeyWhite},
    {"guide_key_black", guide_theme::kKeyBlack},
    {"guide_key_pressed", guide_theme::kKeyPressed},
};

// The closing @ marks where a name ends, so replacing "@radius@" cannot touch the front of
// "@radius_large@".
QString Token(const QString& name) { return QLatin1Char('@') + name + QLatin1Char('@'); }

}  // namespace

QString StyleSheet(const QString& name, const QHash<QString, QString>& values) {
  RegisterStyleFiles();
  QFile file(QString::fromLatin1(kStylePrefix) + name);
  // A missing file gives an empty text without a log message, so a misspelt name shows up only as
  // an unstyled widget.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QString sheet = QString::fromUtf8(file.readAll());
  // QHash iterates in no fixed order, so one given value should not contain the token of another:
  // whether that inner token gets replaced would depend on the order.
  for (auto value = values.cbegin(); value != values.cend(); ++value) {
    sheet.replace(Token(value.key()), value.value());
  }
  // A token already replaced from |values| is gone by now, so the palette cannot overwrite it.
  // With no value given for it, "@dialog_body@" becomes "#24282C" here. Palette tokens inside a
  // caller's value are replaced too, while a name found in neither place stays in the sheet as
  // written.
  for (const auto& [token, colour] : kPalette) {
    sheet.replace(QLatin1Char('@') + QLatin1String(token) + QLatin1Char('@'),
                  QLatin1String(colour));
  }
  return sheet;
}

}  // namespace cantiva::theme
