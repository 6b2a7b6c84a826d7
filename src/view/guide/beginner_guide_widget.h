#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace cantiva {

class GuideDialog;
class NoteGuideDialog;

// The tour of the editor for a new user: an overlay over the main window that dims all but
// one area, five bubbles about the areas, a two-card lesson in which the user draws and
// words one note of a tutorial melody, and a last bubble that invites to press play.
class BeginnerGuideWidget : public QWidget {
  Q_OBJECT

 public:
  // The areas the tour explains, in this order, in main-window coordinates.
  enum Target {
    kPlayArea = 0,
    kSongInfoArea,
    kSingerDock,
    kTrackArea,
    kPianoDock,
    kPlayButton,
  };

  explicit BeginnerGuideWidget(QWidget* parent);

  void SetTargetRects(std::vector<QRect> rects) { target_rects_ = std::move(rects); }
  const QRect& current_rect() const { return current_rect_; }

  // Shows the overlay and the first bubble. The two numbers are accepted for the window's
  // starter and not used.
  void StartGuide(int unused_first = 0, int unused_second = 0);
  void ShowStep2();
  void ShowStep3();
  void ShowStep4();
  void ShowStep5();
  void ShowNoteStep2();
  void ShowNoteStep3();

 signals:
  // The tour moved on to that step (3, 4 and 5 only).
  void NextGuide(int step);
  // The overlay closed, whatever ended it.
  void GuideFinish();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowTourStep(int step);
  void OnTourAdvanced(GuideDialog* bubble, int next_step);
  void StartNoteLesson();
  void OnNoteRect(const QRect& rect, const QPoint& offset);
  NoteGuideDialog* ShowLessonCard(int page);

  std::vector<QRect> target_rects_;
  QRect current_rect_;
  bool note_drawing_ = false;
  bool lyric_editing_ = false;
  bool final_step_ = false;
  QPointer<NoteGuideDialog> first_lesson_card_;
  QPointer<NoteGuideDialog> second_lesson_card_;
  int press_count_ = 0;
};

}  // namespace cantiva
