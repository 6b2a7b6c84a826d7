#pragma once

#include <QIntValidator>

namespace cantiva {

// An integer validator that repairs an unfinished text (empty, a lone sign, a digit beyond the
// top) to its top value when editing ends; while typing it is QIntValidator.
class FixUpIntValidator : public QIntValidator {
  Q_OBJECT

 public:
  FixUpIntValidator(int bottom, int top, QObject* parent = nullptr);

  void fixup(QString& input) const override;
};

}  // namespace cantiva
