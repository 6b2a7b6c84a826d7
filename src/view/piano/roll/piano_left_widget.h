#pragma once

#include <QPoint>
#include <QWidget>

class QPushButton;

namespace cantiva {

class PianoState;

// The corner panel above the key strip, holding the button that quantizes the selected notes.
class PianoLeftWidget : public QWidget {
  Q_OBJECT

 public:
  PianoLeftWidget(PianoState* state, QWidget* parent);

  // The button's place in its window's coordinates, for the MIDI guide to point at.
  QPoint GetBtnQuantizePos() const;
  QPushButton* quantize_btn() const { return quantize_btn_; }

 private:
  QWidget* inner_ = nullptr;
  QPushButton* quantize_btn_ = nullptr;
  PianoState* state_;
};

}  // namespace cantiva
