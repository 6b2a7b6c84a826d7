/*
 * Fills a fixed-size scrolling list with one row widget for each entry of ShortcutListRows. For
 * each row, initData looks up the action by id, takes its name and key text, lets generatePairData
 * split the key text into pieces and hands the pair to addItem. The constructor builds the list
 * first and fills it last, so a key binding changed later does not show in an open dialog.
 */
#include "view/dialog/shortcut/shortcut_key_show_dialog.h"

#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include "view/actions/editor_action.h"
#include "view/common/theme/theme.h"
#include "view/dialog/shortcut/item_short_cut_key_show.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{300, 420};
constexpr QMargins kListMargins{15, 14, 15, 14};
constexpr int kRowSpacing = 6;
constexpr QSize kRowHint{240, 22};
constexpr QSize kSeparatorHint{240, 1};
constexpr char kStyle[] = "shortcut";
constexpr QChar kPieceBreak = u'\r';

}  // namespace

ShortcutKeyShowDialog::ShortcutKeyShowDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("快捷键"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kDialogSize);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(this);
  panel->setObjectName("shortcut_panel");
  panel->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(panel);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(kListMargins);
  list_ = new QListWidget(panel);
  list_->setObjectName("shortcut_list_widget_");
  // QListView leaves the spacing around each item, so half of it on both neighbours adds up: 3 + 3
  // = 6 px between two rows.
  list_->setSpacing(kRowSpacing / 2);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::NoFocus);
  column->addWidget(list_);
  setStyleSheet(theme::StyleSheet(kStyle));
  initData();
}

ShortcutKeyShowDialog::Entry ShortcutKeyShowDialog::generatePairData(const QString& name,
                                                                     QString& key) {
  switch (key.size()) {
    case 0:
      key = tr("暂无");
      break;
    case 2:
      key.insert(1, kPieceBreak);
      break;
    case 3:
      // Inserting from the back keeps the earlier positions valid: with | for the break, "abc"
      // becomes "ab|c", then "a|b|c".
      key.insert(2, kPieceBreak);
      key.insert(1, kPieceBreak);
      break;
    case 5:
      key.insert(3, kPieceBreak);
      key.insert(2, kPieceBreak);
      key.insert(1, kPieceBreak);
      break;
    default:
      break;
  }
  return {name, key};
}

void ShortcutKeyShowDialog::initData() {
  for (const ShortcutListRow& row : ShortcutListRows()) {
    const EditorAction& action = Action(row.id);
    // A local copy, because generatePairData changes the key text in place.
    QString key = action.ListKeyText();
    addItem(generatePairData(action.ListText(), key), row.ends_group);
  }
}

void ShortcutKeyShowDialog::addItem(const Entry& entry, bool ends_group) {
  auto* item = new QListWidgetItem(list_);
  item->setSizeHint(kRowHint);
  item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  // setItemWidget moves the row into the list's viewport, which turns it from a tool window into a
  // plain child drawn at the item's place.
  list_->setItemWidget(item, new ItemShortCutKeyShow(entry, list_));
  if (!ends_group) return;
  auto* separator = new QListWidgetItem(list_);
  separator->setSizeHint(kSeparatorHint);
  separator->setFlags(separator->flags() & ~Qt::ItemIsEnabled);
}

}  // namespace cantiva
