/*
 * Reads the toast as a user sees it, by label text and icon, and clears it between messages.
 */
#include "dock_fixture.h"

#include <QImage>
#include <QLabel>

namespace cantiva::test {

namespace {

constexpr qint64 kLongerThanAnyToastMs = 10000;

QImage IconOf(const CvToast& toast) {
  return toast.findChild<QLabel*>("tips_img")->pixmap().toImage();
}

}  // namespace

DockFixture::DockFixture() {
  if (service_) StartProvider();
}

QString DockFixture::ToastText() const { return toast_.findChild<QLabel*>("content_text")->text(); }

int DockFixture::ToastLevel() const {
  const QImage shown = IconOf(toast_);
  // The level is found by drawing a reference toast for each one and comparing icon images; the
  // first match wins.
  for (int level = ToastMsg::TOAST_NORMAL; level <= ToastMsg::TOAST_ERROR; ++level) {
    CvToast reference;
    reference.showTips(static_cast<ToastMsg::TOAST_LEVEL>(level), QStringLiteral("参照"));
    if (IconOf(reference) == shown) return level;
  }
  return -1;
}

void DockFixture::DismissToast() {
  clock_.Advance(kLongerThanAnyToastMs);
  // Emptied so that a later wait for non-empty text can only end on a new message.
  toast_.findChild<QLabel*>("content_text")->clear();
}

}  // namespace cantiva::test
