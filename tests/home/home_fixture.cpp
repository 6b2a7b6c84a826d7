/*
 * Holds what the home page tests share: it records each hand-over announced by the create service,
 * builds banner events and signs in. The destructor deletes leftover home windows in its body,
 * while the fixture's members, such as the clock and the analytics recorder, are still alive.
 */
#include "home_fixture.h"

#include <QApplication>
#include <QPointer>

#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "view/home/home_widget.h"

namespace cantiva::test {

HomeFixture::HomeFixture() {
  QObject::connect(
      CreateModuleService::instance(), &CreateModuleService::SnOpenProjectByCreateService,
      &receiver_,
      [this](const UserWorkCenter::WorkOpenType& type, int work_id, const QString& path) {
        hand_overs_.append({static_cast<int>(type), work_id, path});
      });
}

HomeFixture::~HomeFixture() {
  // Home windows a test left behind, with their dialogs, go before the hub and the account.
  QList<QPointer<HomeWidget>> homes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Guarded pointers, because deleting one home could take another with it; deleting the
    // resulting null does nothing.
    if (auto* home = qobject_cast<HomeWidget*>(widget)) homes.append(home);
  }
  for (const QPointer<HomeWidget>& home : homes) delete home.data();
}

AppEventInfo HomeFixture::Event(const QString& picture, const QString& project,
                                const QString& md5) {
  AppEventInfo event("https://pictures.example/banner/" + picture, "https://events.example/1");
  // Without a project name the address, name and checksum stay unset; "song" gives an address
  // ending in "/song.zip".
  if (!project.isEmpty()) {
    event.setMelaUri("https://projects.example/" + project + ".zip");
    event.setMelaName(project);
    event.setMelaMd5(md5);
  }
  return event;
}

void HomeFixture::SignInAndConfirmNotice() {
  SignIn();
  PutSetting(settings::kGroupAccount, settings::kAccountHaveShowCreateAgreement, true);
}

}  // namespace cantiva::test
