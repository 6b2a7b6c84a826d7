#pragma once

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <functional>

namespace cantiva {

// What the home page's recent and template lists share: the 550 x 230 page with a heading
// block (a rule, the heading row, a rule), the list below it and the empty label that takes
// its place when no row is shown. Built into |page|, which owns every part.
class WorkListFrame {
 public:
  static constexpr QSize kPageSize{550, 230};
  static constexpr QSize kListSize{550, 185};
  static constexpr QSize kItemSize{550, 40};
  static constexpr int kRowWidth = 550;

  explicit WorkListFrame(QWidget* page);

  // Appends a heading to the heading row, after an expanding gap of width hint |gap|
  // (none when 0).
  QLabel* AddHeading(const QString& object_name, const QString& text, int width, int gap);
  QHBoxLayout* title_bar_layout() const { return title_bar_layout_; }
  QListWidget* list() const { return list_; }
  QLabel* empty_label() const { return empty_label_; }

  // The headings and the list while rows are shown, the empty label otherwise.
  void ShowRows(bool any_shown);
  // True when at least one row of the list is not hidden.
  bool AnyRowShown() const;

  // The row widget of |item|, null when it has none of type Row.
  template <typename Row>
  Row* RowOf(QListWidgetItem* item) const {
    return item == nullptr ? nullptr : qobject_cast<Row*>(list_->itemWidget(item));
  }
  // Runs |action| for every item in list order, with its row widget (null when it has none).
  template <typename Row>
  void ForEachRow(const std::function<void(QListWidgetItem*, Row*)>& action) const {
    for (int index = 0; index < list_->count(); ++index) {
      QListWidgetItem* item = list_->item(index);
      action(item, RowOf<Row>(item));
    }
  }
  // The search rule of both lists: an empty keyword keeps every row, else the project file's
  // name (with its extension) must contain it, letter case counting.
  static bool FileNameMatches(const QString& path, const QString& keyword);

  // Appends a row label to |row|, after an expanding gap of width hint |gap| (none when 0).
  static QLabel* AddRowLabel(QWidget* row, QHBoxLayout* layout, const QString& object_name,
                             int width, int gap);

 private:
  QFrame* line_ = nullptr;
  QWidget* title_bar_ = nullptr;
  QHBoxLayout* title_bar_layout_ = nullptr;
  QFrame* line_2_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* empty_label_ = nullptr;
};

}  // namespace cantiva
