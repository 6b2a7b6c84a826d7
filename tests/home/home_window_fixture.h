#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "dialog_finder.h"
#include "home_fixture.h"
#include "view/home/home_widget.h"
#include "view/home/login_button.h"

namespace cantiva::test {

// A home window built as the shell builds it, against the local application service.
class HomeWindowFixture : public HomeFixture {
 protected:
  // Builds the window; with |start|, runs its start-up (InitData) and shows it.
  HomeWidget* Open(bool start = true) {
    home_ = new HomeWidget();
    home_->InitView();
    if (start) home_->InitData();
    home_->show();
    return home_;
  }
  // The update check's reply, offering |build_id|.
  void OfferBuild(int build_id, const QJsonArray& events = {}) {
    const QJsonObject latest{{"build_id", build_id},
                             {"package", "zip"},
                             {"release", QJsonObject{{"url", "https://d.example/c.zip"}}}};
    service_->Script(
        "/version/update",
        {{"body",
          QString::fromUtf8(QJsonDocument(QJsonObject{{"latest", latest}, {"events", events}})
                                .toJson(QJsonDocument::Compact))}});
  }
  QString AccountText() const {
    return home_->login_button()->findChild<QLabel*>("name_label_")->text();
  }
  void ClickStart() { QTest::mouseClick(home_->start_button(), Qt::LeftButton); }
  // No dialog but the spinner is on screen.
  static bool NoDialogShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QDialog*>(widget) != nullptr &&
          qobject_cast<CvLoading*>(widget) == nullptr && widget->isVisible()) {
        return false;
      }
    }
    return true;
  }
  // Lets queued replies and dialogs come for a moment.
  static void Settle() { QTest::qWait(200); }

  QPointer<HomeWidget> home_;
};

}  // namespace cantiva::test
