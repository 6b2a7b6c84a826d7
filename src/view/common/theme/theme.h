#pragma once

#include <QColor>
#include <QHash>
#include <QSize>
#include <QString>

namespace cantiva::theme {

// Colours of the dialogs, declared once. Style files name them as @token@ (see StyleSheet).
inline constexpr char kDialogTitleBackground[] = "#1C1F22";
inline constexpr char kDialogBody[] = "#24282C";
inline constexpr char kDialogConfirm[] = "#FF3A3A";
inline constexpr char kDialogOtherButton[] = "#282C30";
inline constexpr char kDialogHint[] = "#e9e9e9";
// Grey notes and the thin separators of the import, export and tool dialogs.
inline constexpr char kDialogNote[] = "#8C8F92";
inline constexpr char kDialogSeparator[] = "#383C40";
inline constexpr char kPreferencesStrip[] = "#101216";
inline constexpr char kPreferencesLabel[] = "#979797";
inline constexpr char kPreferencesDeviceLabel[] = "#BCBEBF";
inline constexpr char kPreferencesCancelText[] = "#777777";
inline constexpr char kPreferencesCancelBackground[] = "#35383D";
inline constexpr char kPreferencesSeparator[] = "#0FFFFFFF";
inline constexpr char kAboutVersionText[] = "#a3ffffff";
inline constexpr char kAboutNotice[] = "#BCBEBF";
inline constexpr char kFeedbackLink[] = "#55BEF0";
inline constexpr char kShortcutText[] = "#EAEAEA";
inline constexpr char kShortcutKeyCap[] = "#535659";
inline constexpr char kShortcutScrollTrack[] = "#222629";
inline constexpr char kShortcutScrollHandleHover[] = "#6F7274";
inline constexpr char kSearchSelection[] = "#8dd3f5";
inline constexpr char kDiagnosisRing[] = "#666666";
// The song dialogs (tempo, time signature, tempo tapping, transposition, singing method).
inline constexpr char kSongDialogEntry[] = "#101216";
inline constexpr char kSongDialogButtonBorder[] = "#1FFFFFFF";
inline constexpr char kSongDialogSoftText[] = "#CCFFFFFF";
inline constexpr char kSongDialogGreyText[] = "#979797";
inline constexpr char kSongDialogSeparator[] = "#33979797";
inline constexpr char kSongDialogHover[] = "#22FFFFFF";
inline constexpr char kSongDialogTapButton[] = "#35383D";
inline constexpr char kSongDialogHeldText[] = "#33FFFFFF";
inline constexpr char kSongDialogUnavailable[] = "#5C5F62";
// The login dialogs, the notices and the account button.
inline constexpr char kLoginHintText[] = "#BCBEBF";
inline constexpr char kLoginCodeOverlay[] = "#99000000";
inline constexpr char kLoginLink[] = "#468BF7";
inline constexpr char kLoginIdleButton[] = "#535659";
inline constexpr char kLoginCheckText[] = "#DBFFFFFF";
inline constexpr char kLoginNoticeBorder[] = "#1FFFFFFF";
inline constexpr char kBlackUserMessage[] = "#9C9EA0";
inline constexpr char kBlackUserContact[] = "#6F7274";
inline constexpr char kAccountNameText[] = "#A3FFFFFF";
// The crash-report consent and update dialogs.
inline constexpr char kCrashCheckText[] = "#DBFFFFFF";
inline constexpr char kUpdateSeparator[] = "#1affffff";
inline constexpr char kUpdateProgressTrack[] = "#1FFFFFFF";
inline constexpr char kUpdateProgressChunk[] = "#6F22A8";

// Colours and sizes of the common widgets, the home page and the menus.
inline constexpr char kPanel[] = "#24282C";
inline constexpr char kSurface[] = "#282C30";
inline constexpr char kHomeGround[] = "#101216";
inline constexpr char kLoginGround[] = "#1C1F22";
inline constexpr char kAccent[] = "#FF3A3A";
inline constexpr char kAccentBlue[] = "#4DADDA";
inline constexpr char kReverbBlue[] = "#55BEF0";
inline constexpr char kSeparator[] = "#191919";
inline constexpr char kMenuSeparator[] = "#5B5D60";
inline constexpr char kCaptionText[] = "#EAEAEA";
inline constexpr char kPlaceholderText[] = "#9C9EA0";
inline constexpr char kText[] = "white";
inline constexpr char kTransparent[] = "#00000000";
// The home window's buttons: the border of the hovered start button, the ground of a pressed
// button and the border that marks the keyboard focus.
inline constexpr char kHomeHoverBorder[] = "rgba(255,255,255,0.12)";
inline constexpr char kHomePressed[] = "#16181B";
inline constexpr char kHomeFocusBorder[] = "rgba(255,255,255,0.36)";
// The banner of application events: the indicators of the bar and number styles (at rest,
// of the shown event) and the learn-more button.
inline constexpr char kBannerBar[] = "#4380A8";
inline constexpr char kBannerBarShown[] = "#084279";
inline constexpr char kBannerNumber[] = "rgba(0,0,0,40)";
inline constexpr char kBannerNumberShown[] = "#0C7FC8";
inline constexpr char kBannerButton[] = "#EB612B";
inline constexpr char kSwitchCheckedText[] = "#dbffffff";
inline constexpr char kSwitchUncheckedText[] = "#5Cffffff";
// The home page's work lists: column headings, row texts, the rules around the headings and
// the welcome text of an empty list.
inline constexpr char kWorkHeadingText[] = "#a3ffffff";
inline constexpr char kWorkRowText[] = "#dbffffff";
inline constexpr char kWorkRule[] = "#1fffffff";
inline constexpr char kWorkWelcomeText[] = "#6F7274";
inline constexpr char kTooltipDarkMain[] = "#000013";
inline constexpr char kTooltipDarkSub[] = "#39363f";
inline constexpr char kTooltipLightMain[] = "#9087F6";
inline constexpr char kTooltipLightSub[] = "#808080";
// The singer library: rows at rest, the tag bar's frame.
inline constexpr char kSingerRowIdle[] = "#3F4244";
inline constexpr char kSingerDock[] = "#25282B";
inline constexpr char kSingerText[] = "#E9E9E9";
inline constexpr char kFontSmall[] = "10px";
inline constexpr char kFontCompact[] = "11px";
inline constexpr char kFontLog[] = "12px";
inline constexpr char kFontBody[] = "13px";
inline constexpr char kFontMessage[] = "14px";
inline constexpr char kFontTitle[] = "20px";
inline constexpr char kRadius[] = "4px";
inline constexpr char kRadiusLarge[] = "10px";

// Colours of the editor's top tool bar (its sizes are in top_bar_metrics.h).
inline constexpr char kTopBarGround[] = "#25282B";
inline constexpr char kTopBarPlayGroup[] = "#3f4244";
inline constexpr char kTopBarField[] = "#101216";
inline constexpr char kTopBarBorder[] = "#5B5D60";

// The editor main window: the dark seams between bars and docks, the selected menu-bar item.
inline constexpr char kEditorSeam[] = "#101216";

// Sizes shared by the small dialogs.
inline constexpr int kDialogTitleHeight = 30;
inline constexpr int kDialogRadius = 4;
inline constexpr QSize kDialogButtonSize{60, 22};
// The bordered buttons of the tempo, time-signature and transposition dialogs.
inline constexpr QSize kSongDialogSmallButtonSize{60, 20};

// The style file ":/style/<name>" with every @token@ replaced: by |values| first, for what
// the caller decides at run time, then by the palette's colours and sizes; an empty text when
// the file is missing. Class constants may call it during static initialisation.
QString StyleSheet(const QString& name, const QHash<QString, QString>& values = {});

}  // namespace cantiva::theme
