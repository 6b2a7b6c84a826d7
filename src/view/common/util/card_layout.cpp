/*
 * Lays out items as equal cards, each shifted by the spacing from the one before, and derives its
 * size hints from the largest item plus room for the shifts.
 */
#include "view/common/util/card_layout.h"

namespace cantiva {

namespace {

// The smallest size hint of a layout that holds anything.
constexpr QSize kBaseSizeHint(100, 70);

}  // namespace

CardLayout::CardLayout(QWidget* parent) : QLayout(parent) {}

CardLayout::~CardLayout() { qDeleteAll(items_); }

void CardLayout::addItem(QLayoutItem* item) { items_.append(item); }

int CardLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* CardLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* CardLayout::takeAt(int index) {
  // The caller owns the item taken. A null for a bad index lets loops over takeAt(0) end.
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

void CardLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const int n = count();
  if (n == 0) return;
  const int s = spacing();
  // Three items with spacing 10 in 200 x 150 become cards of 180 x 130 at offsets 0, 10 and 20, so
  // the last one ends at the far corner.
  const QSize card(rect.width() - (n - 1) * s, rect.height() - (n - 1) * s);
  for (int i = 0; i < n; ++i) {
    items_.at(i)->setGeometry(QRect(QPoint(rect.x() + i * s, rect.y() + i * s), card));
  }
}

QSize CardLayout::sizeHint() const {
  const int n = count();
  if (n == 0) return {0, 0};
  QSize size = kBaseSizeHint;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->sizeHint());
  // Adds one spacing per item, one more than setGeometry uses for shifts; the rest goes to the
  // cards.
  return size + QSize(n * spacing(), n * spacing());
}

QSize CardLayout::minimumSize() const {
  QSize size(0, 0);
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const int n = count();
  return size + QSize(n * spacing(), n * spacing());
}

}  // namespace cantiva
