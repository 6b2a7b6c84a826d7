// The home window's banner clicks, the export settings it restores and its start button.
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "home_window_fixture.h"
#include "models/config/app_config_center.h"
#include "models/local/setting_keys.h"
#include "util/path_utils.h"
#include "view/home/app_banner_widget.h"
#include "view/home/banner_project.h"
#include "view/home/login_button.h"
#include "view/home/saved_export_settings.h"

namespace cantiva::test {
namespace {

// The tests that need a window open it with Open(false), so InitData does not run and banner
// events are handed to the window directly.
class HomeWindowTest : public HomeWindowFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(service_); }
  // Hands |event| to the window as its only one and clicks the banner near its top left corner.
  // The window must be open already.
  void Click(const AppEventInfo& event) {
    home_->CheckAppEventSuccess({event});
    QTest::mouseClick(home_->banner()->findChild<QWidget*>("widgetBg"), Qt::LeftButton, {},
                      QPoint(20, 20));
  }
};

TEST_F(HomeWindowTest, AnEventWhoseProjectIsUnpackedOpensItAsATemplateThroughTheGate) {
  SignInAndConfirmNotice();
  const QString project = banner_project::ProjectFile("song");
  QDir().mkpath(QFileInfo(project).absolutePath());
  ASSERT_TRUE(WriteFile(project, "project"));
  // The event below carries the MD5 of these same bytes, so the archive on disk matches it.
  ASSERT_TRUE(WriteFile(banner_project::ArchivePath("song"), "zip"));
  Open(false);
  const AppEventInfo event = Event("a.png", "song", Md5Of("zip"));
  Click(event);
  EXPECT_EQ(home_sensors_.events, QStringList({"banner:" + event.getUri()}));
  // Pins the layout on disk: the project's name is both the folder and the base name of the file
  // in it.
  EXPECT_EQ(project, PathUtils::GetBannerProjectPath() + "/song/song.mela3");
  // The id is -1 because a template is identified by its path; a restored work is handed over the
  // other way round, with an id and an empty path.
  EXPECT_EQ(hand_overs_, QList<HandOver>({{UserWorkCenter::Template, -1, project}}));
}

TEST_F(HomeWindowTest, AnEventWhoseProjectIsMissingSaysSoAndDeletesItsArchive) {
  SignInAndConfirmNotice();
  QDir().mkpath(PathUtils::GetBannerProjectPath());
  const QString archive = banner_project::ArchivePath("song");
  Open(false);
  ASSERT_TRUE(WriteFile(archive, "zip"));
  // The hash is that of "other" while the file holds "zip", so the archive does not match the
  // event, and no project file has been unpacked either.
  Click(Event("a.png", "song", Md5Of("other")));
  EXPECT_EQ(ToastText(), QString::fromUtf8("指定工程文件不存在!"));
  EXPECT_TRUE(ToastLevelIs(ToastMsg::TOAST_ERROR));
  EXPECT_FALSE(QFile::exists(archive));
  EXPECT_TRUE(hand_overs_.isEmpty());
}

TEST_F(HomeWindowTest, AnEventWithAnUnsafeProjectNameDeletesNothingOutsideTheFolder) {
  SignInAndConfirmNotice();
  // This file lies in the parent of the banner project folder, which is where the name "../x"
  // leads. A deletion that joined folder and name unchecked would hit it.
  const QString outside = QFileInfo(PathUtils::GetBannerProjectPath()).absolutePath() + "/x.zip";
  QDir().mkpath(QFileInfo(outside).absolutePath());
  ASSERT_TRUE(WriteFile(outside, "keep"));
  Open(false);
  AppEventInfo event = Event("a.png", "song");
  event.setMelaName("../x");
  Click(event);
  EXPECT_EQ(ToastText(), QString::fromUtf8("指定工程文件不存在!"));
  EXPECT_TRUE(QFile::exists(outside));
  EXPECT_TRUE(hand_overs_.isEmpty());
}

TEST_F(HomeWindowTest, AnEventWithoutArchiveOpensOnlyAWebAddress) {
  Open(false);
  // Neither event names a project, so the click has only the address to go by. The https address
  // is opened and the file address is dropped, which leaves one entry after two clicks.
  AppEventInfo web("https://pictures.example/a.png", "https://events.example/spring");
  Click(web);
  AppEventInfo other("https://pictures.example/a.png", "file:///etc/passwd");
  Click(other);
  EXPECT_EQ(urls_.urls(), QList<QUrl>({QUrl("https://events.example/spring")}));
}

TEST_F(HomeWindowTest, TheBannerShowsOnlyOnceEventsArrive) {
  Open(false);
  // The window itself is on screen by now, so the banner is invisible by its own state and not
  // because of a hidden parent.
  EXPECT_FALSE(home_->banner()->isVisible());
  home_->CheckAppEventSuccess({Event("a.png"), Event("b.png"), Event("c.png")});
  EXPECT_TRUE(home_->banner()->isVisible());
  EXPECT_EQ(home_->banner()->currentIndex(), 1);
}

TEST_F(HomeWindowTest, SavedExportSettingsAndThePreferredFormatAreRestored) {
  // |dwg| and |bit| are the indexes expected after restoring, which can differ from the saved
  // ones.
  struct Case {
    QString saved;
    QString format;
    int dwg;
    int bit;
  };
  // A saved bit index survives only where it is a valid choice: with dwg 1 there are two choices,
  // 0 and 1, so a saved 2 falls back to 0. Empty or unreadable settings give 0 and 0, and the
  // format still comes from the preferences.
  const Case cases[] = {
      {R"({"dwg":0,"bit":2,"sample":1,"save_path":"/out"})", "WAV", 0, 0},
      {R"({"dwg":2,"bit":2})", "OGG", 2, 2},
      // The second format has two bit choices.
      {R"({"dwg":1,"bit":2})", "WAV", 1, 0},
      {"", "MP3", 0, 0},
      {"not json", "MP3", 0, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh configuration, so values restored by one case cannot pass for
    // the result of the next. The override is declared second and therefore ends before the object
    // it points to.
    AppConfigCenter config;
    ScopedInstanceOverride<AppConfigCenter> scoped(&config);
    PutSetting(settings::kGroupProject, settings::kProjectExportSetting, c.saved);
    PutSetting(settings::kGroupPreferences, settings::kPreferencesExportAudioFmt, c.format);
    RestoreExportSettings();
    EXPECT_EQ(config.export_audio_format(), c.format) << c.saved.toStdString();
    EXPECT_EQ(config.getExportSettingModel().getCbox1(), c.dwg) << c.saved.toStdString();
    EXPECT_EQ(config.getExportSettingModel().getCbox2(), c.bit) << c.saved.toStdString();
  }
}

// The bounding box of the pixels where |a| and |b| differ.
QRect DifferingPixels(const QImage& a, const QImage& b) {
  QRect box;
  // The loops follow the size of |a|, so |b| must be at least as large. Here both are grabs of one
  // button.
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      // Uniting a null rectangle with another gives the other, so the first difference starts the
      // box and equal images leave it empty.
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST_F(HomeWindowTest, TheStartButtonsIconAndLabelDoNotOverlap) {
  Open(false);
  QPushButton* start = home_->start_button();
  // Three grabs take the button apart: complete, without its label, and without label and icon.
  // Two grabs that differ in one part give the bounds of that part.
  const QImage full = start->grab().toImage();
  const QString label = start->text();
  start->setText(QString());
  const QImage icon_only = start->grab().toImage();
  // The text removed must match the style sheet to the letter. Otherwise nothing is replaced, the
  // two grabs are equal and the icon counts as not drawn.
  start->setStyleSheet(
      start->styleSheet().replace("image:url(:/img/home/start_creation_default);", QString()));
  const QImage ground = start->grab().toImage();
  start->setText(label);
  const QRect icon = DifferingPixels(icon_only, ground);
  const QRect text = DifferingPixels(full, icon_only);
  ASSERT_FALSE(icon.isEmpty()) << "the icon is not drawn";
  ASSERT_FALSE(text.isEmpty()) << "the label is not drawn";
  EXPECT_FALSE(icon.intersects(text))
      << "icon " << icon.x() << "," << icon.width() << " label " << text.x() << "," << text.width();
  // Not overlapping would also hold for an icon to the right of the label or above it; this
  // settles the order.
  EXPECT_LT(icon.right(), text.left());
}

}  // namespace
}  // namespace cantiva::test

namespace cantiva::test {
namespace {

TEST_F(HomeWindowTest, TheHomeButtonsDrawTheirPressedAndFocusStates) {
  Open(false);
  // A widget has keyboard focus only in the active window, so the hasFocus assertion below depends
  // on this.
  home_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(home_));
  for (QPushButton* button :
       {home_->start_button(), static_cast<QPushButton*>(home_->login_button())}) {
    // The other states are compared with this grab, so the button must be neither down nor focused
    // yet.
    const QImage rest = button->grab().toImage();
    // setDown changes the state without emitting clicked, so the button's action does not run.
    button->setDown(true);
    const QImage pressed = button->grab().toImage();
    button->setDown(false);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus()) << button->objectName().toStdString();
    const QImage focused = button->grab().toImage();
    EXPECT_NE(pressed, rest) << button->objectName().toStdString();
    EXPECT_NE(focused, rest) << button->objectName().toStdString();
    // The focus is a border: the middle of the button keeps its look.
    const QPoint middle(button->width() / 2, button->height() / 2);
    EXPECT_EQ(focused.pixel(middle), rest.pixel(middle)) << button->objectName().toStdString();
    // Takes the focus off the button, so that the next round begins with neither button focused.
    home_->findChild<QWidget*>("home_frame_")->setFocus();
  }
}

}  // namespace
}  // namespace cantiva::test
