#pragma once

#include <QGraphicsItem>
#include <QString>

class QGraphicsProxyWidget;
class QLineEdit;

namespace cantiva {

// A text under a note item: its lyric (inside the bar) or its pronunciation (above it). In the
// lyric editor's edit mode it is a box that can host the editor's line edit; otherwise it takes
// no clicks.
class TextEditItem : public QGraphicsItem {
 public:
  TextEditItem(bool edit_word, QGraphicsItem* parent);
  ~TextEditItem() override;

  void setViewText(const QString& text);
  const QString& getViewText() const { return view_text_; }
  // True for the lyric item, false for the pronunciation item.
  bool isEditWord() const { return edit_word_; }

  // The text's advance in the lyric measuring font.
  static double fontWidth(const QString& text);

  // Hosts the line edit (null: releases the one it hosts, without deleting it).
  void SetEditLine(QLineEdit* line_edit);

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QString view_text_;
  bool edit_word_;
  QGraphicsProxyWidget* proxy_ = nullptr;
};

}  // namespace cantiva
