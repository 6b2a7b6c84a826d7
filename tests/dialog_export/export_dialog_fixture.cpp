/*
 * Drives the export dialog as a user would, with clicks and menu choices, and reads the results
 * back from its child widgets by object name. Open has to come before Click, Choose or FieldText,
 * which use dialog_ unchecked, and it also sets the mark from which Sent counts.
 */
#include "export_dialog_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "models/local/setting_keys.h"
#include "view/dialog/export/export_option_field.h"
#include "view/edit/session/song_opening.h"

namespace cantiva::test {

ExportDialogTest::ExportDialogTest() {
  model().setSavePath(out_.path());
  work().set_project_file_path(out_.filePath("song.mela"));
}

ExportDialogTest::~ExportDialogTest() {
  // The dialog may already have deleted itself; the QPointer is then null and the delete does
  // nothing.
  delete dialog_.data();
  ProcessEvents();
}

ExportAudioSettingDialog* ExportDialogTest::Open() {
  dialog_ = new ExportAudioSettingDialog(nullptr);
  dialog_->show();
  requests_before_ = requests_.size();
  return dialog_;
}

void ExportDialogTest::MirrorSong() {
  bridge_.CreateAudioSdk();
  SongOpening::instance()->Open();
  // Open only asks for the release; this answer is what sets the mirroring off.
  Respond(WorkRenderingResponseEvent::Released);
  ProcessEvents();
}

ExportAudioProgressDialog* ExportDialogTest::Popup() const {
  return dialog_ ? dialog_->findChild<ExportAudioProgressDialog*>() : nullptr;
}

QString ExportDialogTest::PopupText() const {
  return Popup()->findChild<QLabel*>("tips_content_label")->text();
}

bool ExportDialogTest::CancelVisible() const {
  return Popup()->findChild<QLabel*>("shut_down_label")->isVisibleTo(Popup());
}

QString ExportDialogTest::Toast() const {
  return toast_.findChild<QLabel*>("content_text")->text();
}

QString ExportDialogTest::StoredSetting() {
  return hub_.LocalReqGetQStrData("project", settings::kProjectExportSetting, QString());
}

void ExportDialogTest::Click(const char* button) const {
  QTest::mouseClick(dialog_->findChild<QPushButton*>(button), Qt::LeftButton);
}

void ExportDialogTest::Choose(const char* field, int index) const {
  QTest::mousePress(dialog_->findChild<ExportOptionField*>(field), Qt::LeftButton);
  auto* menu = dialog_->findChild<QMenu*>("export_option_menu");
  ASSERT_NE(menu, nullptr);
  ASSERT_GT(menu->actions().size(), index);
  menu->actions().at(index)->trigger();
  menu->close();
  // A menu waiting for its deferred deletion would otherwise still be found by name at the next
  // choice.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString ExportDialogTest::FieldText(const char* field) const {
  return dialog_->findChild<ExportOptionField*>(field)->text();
}

int ExportDialogTest::Sent(WorkRenderingRequestEvent::WorkRenderingRequestEventType type) const {
  int count = 0;
  for (qsizetype i = requests_before_; i < requests_.size(); ++i) {
    if (requests_[i].getType() == type) ++count;
  }
  return count;
}

bool ExportDialogTest::WaitForClosed() {
  // A deleted dialog counts as closed just like a hidden one; false means 60 s passed first.
  return QTest::qWaitFor([this] { return dialog_.isNull() || !dialog_->isVisible(); }, 60000);
}

}  // namespace cantiva::test
