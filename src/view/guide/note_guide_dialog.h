#pragma once

#include <QDialog>

namespace cantiva {

// A card of the note-drawing lesson: page 0 asks for the first note, page 1 for its lyric.
// "退出教学" accepts the dialog; the guide that shows it ends the lesson then.
class NoteGuideDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr QRect kButtonRect{220, 400, 80, 40};
  static constexpr int kPageCount = 2;

  // |page| is 0 or 1; another value shows page 0.
  NoteGuideDialog(int page, QWidget* parent);

  int page() const { return page_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int page_;
};

}  // namespace cantiva
