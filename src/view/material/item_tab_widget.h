#pragma once

#include <QWidget>

namespace cantiva {

// The column header at the top of a material list.
class ItemTabWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ItemTabWidget(bool accompaniment, QWidget* parent = nullptr);

 private:
  void InitView();

  bool accompaniment_;
};

}  // namespace cantiva
