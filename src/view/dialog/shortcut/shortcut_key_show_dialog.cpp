#include "view/dialog/shortcut/shortcut_key_show_dialog.h"

#include <QKeySequence>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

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
// Entries (counted from 0) after which a group ends.
constexpr int kGroupEnds[] = {1, 9, 14, 18, 22, 28};

QString Native(const QKeySequence& sequence) { return sequence.toString(QKeySequence::NativeText); }

QString Standard(QKeySequence::StandardKey key) {
  const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
  return bindings.isEmpty() ? QString() : Native(bindings.first());
}

// The native text of a modifier alone, then that of the key.
QString WithModifier(Qt::KeyboardModifier modifier, const QString& key) {
  return Native(QKeySequence(modifier)) + key;
}

QString Key(Qt::Key key) { return Native(QKeySequence(key)); }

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
  const std::vector<Entry> raw = {
      {tr("虚拟键盘"), WithModifier(Qt::ControlModifier, "K")},
      {tr("MIDI录制"), Key(Qt::Key_0)},
      {tr("删除"), QStringLiteral("back\r/\rdel")},
      {tr("撤销"), Standard(QKeySequence::Undo)},
      {tr("恢复"), Standard(QKeySequence::Redo)},
      {tr("复制"), Standard(QKeySequence::Copy)},
      {tr("粘贴"), Standard(QKeySequence::Paste)},
      {tr("克隆"), WithModifier(Qt::ControlModifier, "D")},
      {tr("剪切"), Standard(QKeySequence::Cut)},
      {tr("全选"), Standard(QKeySequence::SelectAll)},
      {tr("新建工程"), WithModifier(Qt::ControlModifier, "N")},
      {tr("打开工程"), WithModifier(Qt::ControlModifier, "O")},
      {tr("保存"), Standard(QKeySequence::Save)},
      {tr("另存为"), Standard(QKeySequence::SaveAs)},
      {tr("退出工程/软件"), Standard(QKeySequence::Quit)},
      {tr("选中"), Key(Qt::Key_F1)},
      {tr("画笔"), Key(Qt::Key_F2)},
      {tr("橡皮"), Key(Qt::Key_F3)},
      {tr("分割"), Key(Qt::Key_F4)},
      {tr("添加换气"), Key(Qt::Key_V)},
      {tr("升八度"), WithModifier(Qt::ShiftModifier, Key(Qt::Key_Up))},
      {tr("降八度"), WithModifier(Qt::ShiftModifier, Key(Qt::Key_Down))},
      {tr("吸附"), Key(Qt::Key_AsciiTilde)},
      {tr("1/4 音符"), Key(Qt::Key_1)},
      {tr("1/8 音符"), Key(Qt::Key_2)},
      {tr("1/16 音符"), Key(Qt::Key_3)},
      {tr("1/32 音符"), Key(Qt::Key_4)},
      {tr("1/64 音符"), Key(Qt::Key_5)},
      {tr("1/128 音符"), Key(Qt::Key_6)},
      {tr("音高调节"), Key(Qt::Key_Q)},
      {tr("音素调节"), Key(Qt::Key_W)},
      {tr("参数调节"), Key(Qt::Key_E)},
  };
  std::vector<Entry> entries;
  for (Entry entry : raw) entries.push_back(generatePairData(entry.first, entry.second));
  addItem(entries);
}

void ShortcutKeyShowDialog::addItem(const std::vector<Entry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* item = new QListWidgetItem(list_);
    item->setSizeHint(kRowHint);
    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    list_->setItemWidget(item, new ItemShortCutKeyShow(entries[i], list_));
    if (std::find(std::begin(kGroupEnds), std::end(kGroupEnds), static_cast<int>(i)) !=
        std::end(kGroupEnds)) {
      auto* separator = new QListWidgetItem(list_);
      separator->setSizeHint(kSeparatorHint);
      separator->setFlags(separator->flags() & ~Qt::ItemIsEnabled);
    }
  }
}

}  // namespace cantiva
