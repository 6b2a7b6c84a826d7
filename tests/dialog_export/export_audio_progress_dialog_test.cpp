/*
 * Checks the small popup that reports the progress of an audio export. updateState and
 * updateProgress set its text and bring it up. Closing it hides it only until the next update,
 * while cancelling sends a shutdown request and keeps it hidden until a new preparation begins.
 */
#include "view/dialog/export/export_audio_progress_dialog.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "export_dialog_fixture.h"

namespace cantiva::test {
namespace {

class ExportProgressTest : public BridgeTest {
 protected:
  // The popup is a child of owner_, which deletes it, so the plain pointer must not be deleted
  // here.
  ExportProgressTest() : popup_(new ExportAudioProgressDialog(&owner_)) {}

  QString Text() const { return popup_->findChild<QLabel*>("tips_content_label")->text(); }
  QLabel* CancelLabel() const { return popup_->findChild<QLabel*>("shut_down_label"); }
  // Asks whether the label would show along with the popup, so the answer does not depend on the
  // popup being visible.
  bool CancelShown() const { return CancelLabel()->isVisibleTo(popup_); }

  QWidget owner_;
  ExportAudioProgressDialog* popup_;
};

TEST_F(ExportProgressTest, EachStateShowsItsText) {
  struct Case {
    EXPORT_AUDIO_TYPE state;
    const char* text;
    bool cancel_shown;
  };
  for (const Case& c : {Case{EXPORT_PREPARING, "正在准备导出......", true},
                        Case{EXPORT_EXPORTING, "正在导出（0%）", true},
                        Case{EXPORT_FAILED, "导出失败，请重新尝试", true},
                        Case{EXPORT_FINISHED, "导出完成", false}}) {
    popup_->updateState(c.state);
    EXPECT_TRUE(popup_->isVisible()) << c.text;
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(CancelShown(), c.cancel_shown) << c.text;
  }
}

TEST_F(ExportProgressTest, SitsCentredAtThreeQuartersOfTheScreen) {
  popup_->updateState(EXPORT_PREPARING);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize hint = popup_->sizeHint();
  // Half of the popup's size is taken off the target point before the result is cut to an int.
  // With an area 1920 wide and a popup 300 wide, x is 960 - 150 = 810.
  EXPECT_EQ(popup_->pos(), QPoint(static_cast<int>(area.width() * 0.5 - hint.width() * 0.5),
                                  static_cast<int>(area.height() * 0.75 - hint.height() * 0.5)));
}

TEST_F(ExportProgressTest, ThePercentageShowsAndTheCloseButtonHidesUntilTheNextOne) {
  popup_->updateState(EXPORT_EXPORTING);
  popup_->updateProgress(57);
  EXPECT_EQ(Text(), "正在导出（57%）");
  QTest::mouseClick(popup_->findChild<QPushButton*>("close_bt"), Qt::LeftButton);
  EXPECT_FALSE(popup_->isVisible());
  // A new percentage alone is enough to bring a closed popup back.
  popup_->updateProgress(58);
  EXPECT_TRUE(popup_->isVisible());
  EXPECT_EQ(Text(), "正在导出（58%）");
}

TEST_F(ExportProgressTest, CancelInterruptsOnceAndStaysHiddenUntilTheNextPreparation) {
  popup_->updateState(EXPORT_EXPORTING);
  QTest::mousePress(CancelLabel(), Qt::LeftButton);
  ASSERT_EQ(requests_.size(), 1);
  EXPECT_EQ(requests_[0].getType(), WorkRenderingRequestEvent::Shutdown);
  EXPECT_EQ(requests_[0].getParameter().value("wr_error_code"), QVariant(1));
  EXPECT_FALSE(popup_->isVisible());
  // Answers may still arrive after a cancel. Neither a percentage nor one of the three later
  // states may show the popup again.
  popup_->updateProgress(80);
  for (EXPORT_AUDIO_TYPE late : {EXPORT_EXPORTING, EXPORT_FAILED, EXPORT_FINISHED}) {
    popup_->updateState(late);
    EXPECT_FALSE(popup_->isVisible()) << late;
  }
  popup_->updateState(EXPORT_PREPARING);
  EXPECT_TRUE(popup_->isVisible());
  EXPECT_TRUE(CancelShown());
  EXPECT_EQ(Text(), "正在准备导出......");
}

}  // namespace
}  // namespace cantiva::test
