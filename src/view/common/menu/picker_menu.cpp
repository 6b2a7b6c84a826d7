/*
 * Serves as a base class: a derived picker passes its width and sheet to the protected
 * constructor, then appends its entries through AddEntries, which decides the tick for each, or
 * AddEntry, which is told.
 */
#include "view/common/menu/picker_menu.h"

namespace cantiva {

PickerMenu::PickerMenu(QWidget* parent, int fixed_width, const QString& sheet)
    : QMenu(parent), sheet_(sheet) {
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedWidth(fixed_width);
  SetStyle();
}

void PickerMenu::SetStyle() { setStyleSheet(sheet_); }

bool PickerMenu::AddEntries(const QList<Entry>& entries, const QVariant& current) {
  bool ticked_one = false;
  for (const Entry& entry : entries) {
    // Two invalid QVariants compare equal, so the isValid() test keeps an entry without a value
    // from being ticked when there is no current value.
    const bool ticked = current.isValid() && entry.value == current;
    AddEntry(entry, ticked);
    ticked_one = ticked_one || ticked;
  }
  return ticked_one;
}

QAction* PickerMenu::AddEntry(const Entry& entry, bool ticked) {
  QAction* action = addAction(entry.text);
  action->setData(entry.value);
  if (ticked) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  return action;
}

}  // namespace cantiva
