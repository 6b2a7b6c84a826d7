#pragma once

#include <QLayout>
#include <QList>

namespace cantiva {

// Stacks its items like a fanned deck of cards: each item lies |spacing| pixels lower and
// further right than the one before, all of one size. Owns its items.
class CardLayout : public QLayout {
 public:
  explicit CardLayout(QWidget* parent = nullptr);
  ~CardLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  void setGeometry(const QRect& rect) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;

 private:
  QList<QLayoutItem*> items_;
};

}  // namespace cantiva
