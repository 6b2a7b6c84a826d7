#pragma once

#include "view/track/item/base_pattern_item.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {

// The block of a singing pattern: a miniature of its notes and, unless muted, a strip telling
// which synthesis fragments are ready. A double click centres the piano roll on the clicked
// tick and on the pitch at that height of the notes' band.
class SingPatternItem : public BasePatternItem {
 public:
  using BasePatternItem::BasePatternItem;

  std::shared_ptr<const SingPattern> actual_pattern() const;

  void PaintSelfPatternArea(QRectF rect, QPainter* painter, const QStyleOptionGraphicsItem* option,
                            QWidget* widget, bool muted) override;

 protected:
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  void PaintNotes(const SingPattern& pattern, const QRectF& rect, QPainter* painter,
                  bool muted) const;
  void PaintFragments(const SingPattern& pattern, const QRectF& rect, QPainter* painter) const;
};

}  // namespace cantiva
