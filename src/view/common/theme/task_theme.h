#pragma once

#include <QHash>
#include <QString>

namespace cantiva::task_theme {

// Colours of the background task list, its rows and its button, declared once. The list's
// style file names them as @token@.
inline constexpr char kListPanel[] = "#24282C";
inline constexpr char kListHeader[] = "#101216";
inline constexpr char kScrollTrack[] = "#222629";
inline constexpr char kScrollHandle[] = "#535659";
inline constexpr char kScrollHandleHover[] = "#6F7274";
inline constexpr char kRunningBadge[] = "white";
inline constexpr char kRunningBadgeText[] = "#24282C";
inline constexpr char kRunningName[] = "#ffffff";
inline constexpr char kFailed[] = "#FF3A3A";
inline constexpr char kFailedBadge[] = "#33FF3A3A";
// The button: its disc, its ring and its spinning arc.
inline constexpr char kButtonDisc[] = "#24282C";
inline constexpr char kButtonRing[] = "#35383D";
inline constexpr char kButtonArc[] = "white";

inline QHash<QString, QString> StyleValues() {
  return {{"task_panel", kListPanel},
          {"task_header", kListHeader},
          {"task_scroll_track", kScrollTrack},
          {"task_scroll_handle", kScrollHandle},
          {"task_scroll_hover", kScrollHandleHover},
          {"task_running_badge", kRunningBadge},
          {"task_running_badge_text", kRunningBadgeText},
          {"task_running_name", kRunningName},
          {"task_failed", kFailed},
          {"task_failed_badge", kFailedBadge}};
}

}  // namespace cantiva::task_theme
