/*
 * Tests the picker for internal rendering servers: the rows it builds from the service's list, the
 * single choice it allows, and what confirming sends. A test first calls Serve(), which configures
 * the list and starts the provider, and then Open(), which shows a picker and waits for its rows.
 * Confirming emits a rendering request with the chosen addresses and adds the server's debug
 * singers to the shared catalogue. Refused and overdue lists have to leave the picker empty.
 */
#include "dev_tools/internal_server/internal_server_sel_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "dev_tools/internal_server/item_internal_server.h"
#include "models/network/debug_server_info.h"
#include "models/network/network_time_limits.h"
#include "models/rendering/work_rendering_event.h"
#include "network_fixture.h"

namespace cantiva::test {
namespace {

// Exceeds the 6000 ms delay used below, so a wait does not give up before the slow reply could
// have arrived.
constexpr int kWaitMs = 10000;

// Leaves out the address keys entirely when a flag is false. Source "a" with both flags gives
// m0.a:1, m1.a:2 and w.a:3.
QJsonObject Server(const QString& description, const QString& source, bool meta, bool wave,
                   const QJsonArray& singers = {}) {
  QJsonObject server{{"description", description}, {"source", source}, {"singers", singers}};
  if (meta) {
    server.insert("meta0", QJsonObject{{"endpoint", "m0." + source + ":1"}});
    server.insert("meta1", QJsonObject{{"endpoint", "m1." + source + ":2"}});
  }
  if (wave) server.insert("wave", QJsonObject{{"endpoint", "w." + source + ":3"}});
  return server;
}

class InternalServerSelDialogTest : public NetworkFixture {
 protected:
  void Serve(const QJsonArray& servers) {
    QJsonObject config = DefaultConfig();
    config.insert("servers", servers);
    service_->Configure(config);
    StartProvider();
  }
  // Opens the picker and waits for |rows| rows.
  InternalServerSelDialog& Open(int rows) {
    dialog_ = new InternalServerSelDialog(nullptr);
    // Keeps a closed dialog alive, so its result can be read and the fixture can delete it through
    // its plain pointer.
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog_->show();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // With 0 rows the condition holds at once, so a caller expecting an empty list needs a further
    // wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return List()->count() == rows; }, kWaitMs));
    return *dialog_;
  }
  QListWidget* List() const { return dialog_->findChild<QListWidget*>("server_list_"); }
  // Valid only for rows that have already arrived; Open() waits for them.
  ItemInternalServer* Row(int index) const {
    return qobject_cast<ItemInternalServer*>(List()->itemWidget(List()->item(index)));
  }
  QCheckBox* Box(int index) const { return Row(index)->findChild<QCheckBox*>("server_check_"); }
  void Confirm() const {
    QTest::mouseClick(dialog_->findChild<QPushButton*>("post_bt"), Qt::LeftButton);
  }
  void TearDown() override { delete dialog_; }

  InternalServerSelDialog* dialog_ = nullptr;
};

TEST_F(InternalServerSelDialogTest, WaveOnlyServerSendsOnlyTheWaveAddress) {
  ASSERT_TRUE(service_);
  Serve({Server("wave only", "w", false, true)});
  Open(1);
  EXPECT_FALSE(Row(0)->findChild<QLabel*>("meta0_line_")->isVisible());
  EXPECT_FALSE(Row(0)->findChild<QLabel*>("meta1_line_")->isVisible());
  EXPECT_EQ(Row(0)->findChild<QLabel*>("wave_line_")->text(), "Wave：w.w:3");
  // Created before the click, because the request is expected as soon as Confirm() returns.
  QSignalSpy requests(hub_.get(), &ModelProvider::SnReqRenderingByWorkRendering);
  Box(0)->setChecked(true);
  Confirm();
  ASSERT_EQ(requests.count(), 1);
  const auto event = requests.at(0).at(0).value<WorkRenderingRequestEvent>();
  EXPECT_EQ(event.getType(), WorkRenderingRequestEvent::ChangeUrl);
  // Comparing the whole key list shows that no empty metadata addresses are sent along.
  EXPECT_EQ(event.getParameter().keys(), QStringList{"wave_url"});
  EXPECT_EQ(event.getParameter().value("wave_url").toString(), "w.w:3");
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(InternalServerSelDialogTest, OneTickAtMostAndConfirmNeedsOne) {
  ASSERT_TRUE(service_);
  Serve({Server("a", "a", true, true), Server("b", "b", true, true)});
  Open(2);
  Box(0)->setChecked(true);
  // Ticking the second row must untick the first, both in its box and in the server data behind
  // it.
  Box(1)->setChecked(true);
  EXPECT_FALSE(Box(0)->isChecked());
  EXPECT_FALSE(Row(0)->GetServerInfoPtr()->isCheck());
  EXPECT_EQ(dialog_->selected(), Row(1)->GetServerInfoPtr());
  // Unticking leaves nothing selected, and confirming then neither sends a request nor closes the
  // picker.
  Box(1)->setChecked(false);
  EXPECT_EQ(dialog_->selected(), nullptr);
  QSignalSpy requests(hub_.get(), &ModelProvider::SnReqRenderingByWorkRendering);
  Confirm();
  EXPECT_EQ(requests.count(), 0);
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(InternalServerSelDialogTest, DebugSingersJoinTheCatalogueOnEachConfirm) {
  ASSERT_TRUE(service_);
  // The first singer mixes filled and empty settings; the second has no "conf" at all, and its
  // fields must come out empty.
  const QJsonArray singers{
      QJsonObject{
          {"name", "alto"},
          {"conf",
           QJsonObject{
               {"meta0", QJsonObject{{"phone", "p"}, {"pitch", ""}}},
               {"meta1",
                QJsonObject{{"power", "pw"}, {"breath", "br"}, {"falsetto", "f"}, {"energy", ""}}},
               {"wave", "wv"}}}},
      QJsonObject{{"name", "bass"}}};
  Serve({Server("lab", "lab", true, true, singers)});
  for (int round = 1; round <= 2; ++round) {
    Open(1);
    Box(0)->setChecked(true);
    Confirm();
    delete dialog_;
    // TearDown() deletes this pointer too, so a stale value would be deleted twice.
    dialog_ = nullptr;
  }
  const auto list = singers_.GetSingerList();
  // Two rounds of two singers give four entries: a repeated confirm appends and does not merge.
  // Ids end in the singer's position, so the third entry is lab_0 again.
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[0]->getHashId(), "lab_0");
  EXPECT_EQ(list[1]->getHashId(), "lab_1");
  EXPECT_EQ(list[2]->getHashId(), "lab_0");
  EXPECT_EQ(list[0]->getFont(), "alto");
  EXPECT_EQ(list[0]->getFontPhone(), "p");
  EXPECT_EQ(list[0]->getFontPitch(), "");
  EXPECT_EQ(list[0]->getFontEnergy(), "");
  EXPECT_EQ(list[0]->getFontWave(), "wv");
  EXPECT_EQ(list[1]->getFont(), "bass");
  EXPECT_EQ(list[1]->getFontWave(), "");
}

TEST_F(InternalServerSelDialogTest, RefusedOrSlowListLeavesThePickerEmpty) {
  ASSERT_TRUE(service_);
  // Below the 6000 ms delay, so the slow case fails on the time limit and not on the reply.
  const ScopedServiceTimeLimit short_limit(1500);
  // The configured list has one server, so a row would appear if either reply were accepted.
  Serve({Server("a", "a", true, true)});
  QSignalSpy failed(hub_.get(), &ModelProvider::SnRepInternalRenderingServerFailByNet);
  for (const auto& script : {QJsonObject{{"status", 500}}, QJsonObject{{"delay_ms", 6000}}}) {
    service_->Script("/admin/user/singer", script);
    failed.clear();
    Open(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }, kWaitMs));
    // Gives the picker a moment to add rows after the failure signal, in case it wrongly did so.
    QTest::qWait(50);
    EXPECT_EQ(List()->count(), 0);
    delete dialog_;
    dialog_ = nullptr;
  }
}

}  // namespace
}  // namespace cantiva::test
