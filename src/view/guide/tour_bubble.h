#pragma once

#include <QDialog>
#include <QString>

namespace cantiva {

// The shared part of the 350 x 200 tour bubbles: a title, a content, and the two fixed hit
// places of the skip and next buttons. A bubble only paints and reports presses; its guide
// places, shows and closes it. The hit places count at every step, painted or not.
class TourBubble : public QDialog {
  Q_OBJECT

 public:
  const QString& title() const { return title_; }
  const QString& content() const { return content_; }

 protected:
  TourBubble(const QString& title, const QString& content, QWidget* parent);

  void SetTexts(const QString& title, const QString& content);
  virtual void Skipped() = 0;
  virtual void Advanced() = 0;

  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString title_;
  QString content_;
};

// A tour bubble numbered by its step, which it carries in its signals.
class StepBubble : public TourBubble {
  Q_OBJECT

 public:
  int step() const { return step_; }
  void set_step(int step) { step_ = step; }
  int direction() const { return direction_; }

 signals:
  void CloseGuide(int step);
  void NextGuide(int next_step);

 protected:
  // |step| is taken only when positive; owners pass -1 and number the bubble later.
  StepBubble(const QString& title, const QString& content, int direction, QWidget* parent,
             int step);

  void Skipped() override;
  void Advanced() override;

 private:
  int direction_;
  int step_ = 0;
};

// A tour bubble whose guide needs no step number.
class UnnumberedBubble : public TourBubble {
  Q_OBJECT

 signals:
  void SlCloseGuide();
  void SlNextGuide();

 protected:
  using TourBubble::TourBubble;

  void Skipped() override;
  void Advanced() override;
};

}  // namespace cantiva
