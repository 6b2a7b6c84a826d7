#pragma once

#include <QListWidgetItem>
#include <QVariant>

namespace cantiva {

// A list item ordered by the value of type T kept in its data under Qt::UserRole, so that
// QListWidget::sortItems orders rows by that value (a change time, say) instead of by text.
template <typename T>
class SortListWidgetItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;

  bool operator<(const QListWidgetItem& other) const override {
    return data(Qt::UserRole).template value<T>() < other.data(Qt::UserRole).template value<T>();
  }
};

}  // namespace cantiva
