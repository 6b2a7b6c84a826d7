/*
 * Lays a (name, key) pair out as two plain-text labels in a fixed-size translucent row and keeps
 * the pair for later reading.
 */
#include "view/dialog/shortcut/item_short_cut_key_show.h"

#include <QHBoxLayout>
#include <QLabel>

namespace cantiva {

namespace {

constexpr QSize kRowSize{260, 22};
constexpr QMargins kRowMargins{23, 0, 14, 0};

QLabel* MakeLabel(const QString& text, const char* object_name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(object_name));
  // Automatic detection could take a text with tags for rich text; plain text shows it as written.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

ItemShortCutKeyShow::ItemShortCutKeyShow(const std::pair<QString, QString>& entry, QWidget* parent)
    : QDialog(parent), entry_(entry) {
  setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kRowSize);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kRowMargins);
  row->addWidget(MakeLabel(entry.first, "name_label", this), 0, Qt::AlignVCenter);
  // The stretch takes up the spare width and pushes the key label to the right margin.
  row->addStretch();
  row->addWidget(MakeLabel(entry.second, "key_label", this), 0, Qt::AlignVCenter);
}

}  // namespace cantiva
