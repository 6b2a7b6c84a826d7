#pragma once

#include <QDialog>

namespace cantiva {

// The notice that the MIDI keyboard is available. Every way of closing it rejects it.
class FunctionUpdateDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FunctionUpdateDialog(QWidget* parent);
};

}  // namespace cantiva
