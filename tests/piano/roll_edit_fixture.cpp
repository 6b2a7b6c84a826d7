/*
 * Puts the roll into the fixed state that the editing tests start from and gives them shorthands
 * for acting on it. OpenWith and Reopen fill pattern_ and both end in OpenPattern, which notes the
 * pattern in open_, zooms, scrolls and waits for the focus. Item, At and PitchCurve read open_, so
 * a pattern has to go through OpenPattern before they are used.
 */
#include "roll_edit_fixture.h"

#include <QTest>

#include "song_builder.h"
#include "view/canvas/scaled_x_axis.h"
#include "works/bean/curve/curve_type.h"

namespace cantiva::test {

namespace {

constexpr int kPatternLeftPixels = 100;

}  // namespace

RollEditTest::RollEditTest() {
  clipboard_.RegisterTrackFunc([] { return false; });
  clipboard_.RegisterPatternFunc([] { return false; });
}

void RollEditTest::OpenWith(const QList<NoteFields>& notes) {
  for (const NoteFields& fields : notes) pattern_->AddNote(MakeNote(fields));
  OpenPattern(track_, pattern_);
}

void RollEditTest::Reopen(const QList<NoteFields>& notes) {
  // Closes the pattern first, because opening the one that is already open changes nothing and
  // would skip the rebuild.
  Open(nullptr, nullptr);
  while (!pattern_->notes().isEmpty()) pattern_->RemoveNote(0);
  OpenWith(notes);
}

void RollEditTest::OpenPattern(const std::shared_ptr<SingTrack>& track,
                               const std::shared_ptr<SingPattern>& pattern) {
  open_ = pattern;
  Open(track, pattern);
  // The factor multiplies the axis's base width: a base of 0.1 px per tick needs factor 10.
  // Zooming comes before the alignment, since the scroll offset of a tick depends on it.
  state_->scale_x()->set_scale_factor(kPixelsPerTick / state_->scale_x()->base());
  ASSERT_DOUBLE_EQ(state_->scale_x()->PixelsPerTick(), kPixelsPerTick);
  view_->AlignTickToX(pattern->real_pos(), kPatternLeftPixels);
  page_->activateWindow();
  view_->setFocus();
  // A failed ASSERT leaves this function but not the calling test, which would go on with a
  // half-prepared view.
  ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get()));
  ASSERT_EQ(clipboard_.focus_type(), CvClipBoard::kFocusPiano);
}

SingNoteItem* RollEditTest::Item(int index) const {
  return state_->NoteItemOf(open_->notes().at(index));
}

void RollEditTest::Select(std::initializer_list<int> indexes) {
  scene()->clearSelection();
  for (int index : indexes) Item(index)->setSelected(true);
}

QPoint RollEditTest::At(double note_tick, int pitch) const {
  return ViewPoint(open_->real_pos() + note_tick, pitch);
}

void RollEditTest::Drag(const QPoint& from, const QPoint& to) {
  QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(viewport(), to);
  QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);
}

void RollEditTest::Key(int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(view_, static_cast<Qt::Key>(key), modifiers);
}

QString RollEditTest::Toast() const {
  return toast_.findChild<QLabel*>(QStringLiteral("content_text"))->text();
}

float RollEditTest::PitchCurve(int index) const {
  // The index is a tick counted from the pattern's start, and -1 stands for a tick without a
  // value.
  return open_->GetCurve(CurveType::kPitch).at(index);
}

}  // namespace cantiva::test
