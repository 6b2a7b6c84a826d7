#pragma once

#include <QWidget>

class QLabel;

namespace cantiva {

// A 126 × 20 field that shows the current option of an export choice with a drop-down arrow;
// its owner opens the option list when it is pressed.
class ExportOptionField : public QWidget {
  Q_OBJECT

 public:
  ExportOptionField(const char* object_name, QWidget* parent);

  QString text() const;
  void setText(const QString& text);

 private:
  QLabel* text_label_;
};

}  // namespace cantiva
