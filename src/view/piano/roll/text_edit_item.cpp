/*
 * Paints one line of text inside a note item and, while EditWordManager is in edit mode, a white
 * box behind it that can host the editor's line edit. The mode is asked for anew in the bounds and
 * paint calls instead of being stored here, so the manager decides whether the item has an area at
 * all. A hosted line edit sits in a proxy child that SetEditLine creates and removes.
 */
#include "view/piano/roll/text_edit_item.h"

#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPainter>

#include "view/common/theme/piano_theme.h"
#include "view/piano/roll/edit_word_manager.h"

namespace cantiva {

namespace {

// The box's text starts this far in, and its measured width gets this much room.
constexpr double kTextInset = 3;
constexpr double kTextExtraWidth = 2;

QFont LyricFont(int pixels) {
  QFont font;
  font.setPixelSize(pixels);
  font.setWeight(static_cast<QFont::Weight>(theme::piano::kLyricFontWeight));
  return font;
}

}  // namespace

TextEditItem::TextEditItem(bool edit_word, QGraphicsItem* parent)
    : QGraphicsItem(parent), edit_word_(edit_word) {
  setFlag(ItemIsSelectable, false);
}

// The manager is told while this is still a whole TextEditItem, before its members and base class
// are torn down.
TextEditItem::~TextEditItem() { EditWordManager::instance()->ForgetItem(this); }

void TextEditItem::setViewText(const QString& text) {
  // Binding 2,000 notes sets every lyric again; an unchanged one needs no repaint.
  if (text == view_text_) return;
  view_text_ = text;
  update();
}

double TextEditItem::fontWidth(const QString& text) {
  // Built on the first call and kept, so measuring the lyrics of many notes sets up the font once.
  static const QFontMetricsF metrics(LyricFont(theme::piano::kLyricMeasurePixels));
  return metrics.horizontalAdvance(text);
}

void TextEditItem::SetEditLine(QLineEdit* line_edit) {
  if (proxy_) {
    proxy_->setParentItem(nullptr);
    // A proxy deletes the widget it still holds, so the line edit is taken out before the proxy
    // goes. Hosting a new line edit passes through here too, which leaves one proxy at most.
    proxy_->setWidget(nullptr);
    delete proxy_;
    proxy_ = nullptr;
  }
  if (line_edit) {
    proxy_ = new QGraphicsProxyWidget(this);
    proxy_->setWidget(line_edit);
  }
}

QRectF TextEditItem::boundingRect() const {
  if (!EditWordManager::instance()->isEditMode()) return {};
  return {QPointF(0, 0), EditWordManager::kLineEditSize};
}

QPainterPath TextEditItem::shape() const {
  QPainterPath path;
  path.addRect(boundingRect());
  return path;
}

void TextEditItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  namespace colours = theme::piano;
  painter->save();
  painter->setFont(LyricFont(colours::kLyricFontPixels));
  painter->setRenderHint(QPainter::Antialiasing, false);
  if (EditWordManager::instance()->isEditMode()) {
    painter->setOpacity(edit_word_ ? 1.0 : colours::kPronunciationBoxOpacity);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawRect(boundingRect());
    // Painter opacity stays in force until changed, so it is reset to keep the fill's value off
    // the outline.
    painter->setOpacity(1.0);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QColor(colours::kLyricBoxOutline));
    painter->drawRect(boundingRect());
  }
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setOpacity(1.0);
  painter->setPen(edit_word_ ? QColor(colours::kLyricText) : QColor(Qt::white));
  // A measured width of 40 gives a box from x = 3 to x = 45.
  const QRectF text_box(kTextInset, 0, fontWidth(view_text_) + kTextExtraWidth,
                        EditWordManager::kLineEditSize.height());
  painter->drawText(text_box, Qt::AlignHCenter | Qt::AlignVCenter, view_text_);
  painter->restore();
}

}  // namespace cantiva
