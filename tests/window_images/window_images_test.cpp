#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>

namespace {

// Every picture that the side panels, the home page, the dialogs and the editor's top tool bar
// name, as they name it.
// Each window of these areas adds its paths here.
constexpr const char* kWindowImages[] = {
    // Home window.
    ":/img/home/cantiva_logo",
    ":/img/home/app_name_logo_small",
    ":/img/home/app_name_logo_normal",
    ":/img/tips/close",
    // Works lists of the home window and their delete question.
    ":/img/home/init_tip",
    ":img/tips/uncheck_fade1",
    ":/img/home/default_cbx",
    // Toast icons drawn in the diagnosis dialog.
    ":img/tips/info",
    // Preferences dialog.
    ":/img/dialog/bpm",
    ":/img/dialog/music_set",
    ":/img/tool_bar/down_arrow",
    ":/img/dialog/expand_arrow",
    ":img/tips/cb_checked_tunevale",
    // Editor top tool bar.
    ":/img/tool_bar/beat_icon",
    ":/img/tool_bar/bpm_icon",
    ":/img/tool_bar/export_icon",
    ":/img/tool_bar/loop_active",
    ":/img/tool_bar/loop_default",
    ":/img/tool_bar/loop_disable",
    ":/img/tool_bar/loop_hover",
    ":/img/tool_bar/material_btn_default",
    ":/img/tool_bar/material_btn_hover",
    ":/img/tool_bar/material_btn_press",
    ":/img/tool_bar/metronome_active",
    ":/img/tool_bar/metronome_default",
    ":/img/tool_bar/metronome_hover",
    ":/img/tool_bar/pause_default",
    ":/img/tool_bar/pause_disable",
    ":/img/tool_bar/pause_hover",
    ":/img/tool_bar/record_midi_active",
    ":/img/tool_bar/record_midi_default",
    ":/img/tool_bar/record_midi_disable",
    ":/img/tool_bar/record_midi_hover",
    ":/img/tool_bar/redo_default",
    ":/img/tool_bar/redo_disable",
    ":/img/tool_bar/redo_hover",
    ":/img/tool_bar/start_default",
    ":/img/tool_bar/start_disable",
    ":/img/tool_bar/start_hover",
    ":/img/tool_bar/stop_default",
    ":/img/tool_bar/stop_disable",
    ":/img/tool_bar/stop_hover",
    ":/img/tool_bar/time_icon",
    ":/img/tool_bar/undo_default",
    ":/img/tool_bar/undo_disable",
    ":/img/tool_bar/undo_hover",
    // Search box of the docks.
    ":/img/singer/search_icon",
    // Track heads.
    ":/img/track/audio_head",
    ":/img/track/rap_tag",
    ":/img/track/mute_on",
    ":/img/track/mute_off",
    ":/img/track/solo_on",
    ":/img/track/solo_off",
    ":/img/track/reverb_open",
    ":/img/track/reverb_close",
    ":/img/track/reverb_menu_open",
    ":/img/track/reverb_menu_close",
    ":/img/singer/default_normal",
    // Onboarding guides: the lesson cards and the tools card.
    ":/img/guide/note_guide_1",
    ":/img/guide/note_guide_2",
    ":/img/guide/note_number_1",
    ":/img/guide/note_number_2",
    ":/img/guide/tool_icon",
};

class WindowImagesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowImagesTest, IsEmbeddedAndDraws) {
  const QString path = QString::fromLatin1(GetParam());
  ASSERT_TRUE(QFile::exists(path));
  // Large enough that a wide strip keeps some rows when fitted into the square.
  const QImage drawn = QIcon(path).pixmap(QSize(64, 64)).toImage();
  ASSERT_FALSE(drawn.isNull());
  bool painted = false;
  for (int y = 0; y < drawn.height() && !painted; ++y) {
    for (int x = 0; x < drawn.width() && !painted; ++x) painted = qAlpha(drawn.pixel(x, y)) > 0;
  }
  EXPECT_TRUE(painted);
}

INSTANTIATE_TEST_SUITE_P(Named, WindowImagesTest, ::testing::ValuesIn(kWindowImages));

}  // namespace
