/*
 * Creates the guide overlays and sets them going, one starter per guide. Each starter has
 * CoverWindow build, mark and size the overlay, then hands over the target positions and calls the
 * guide's own start method. The window is the overlay's parent and so owns it; the returned
 * pointer is for the caller to watch or address the guide.
 */
#include "view/guide/guide_starters.h"

#include <utility>

#include "view/guide/beginner_guide_widget.h"
#include "view/guide/function_guide_widget.h"
#include "view/guide/guide_presence.h"
#include "view/guide/mark_guide_widget.h"
#include "view/guide/midi_record_guide_widget.h"
#include "view/guide/rap_guide_widget.h"

namespace cantiva::guide {

namespace {

// The overlay with |window| as parent, covering it from its top-left corner.
template <typename Overlay, typename... Arguments>
Overlay* CoverWindow(QWidget* window, Arguments&&... arguments) {
  // The window goes last because the overlays take their parent as the final constructor argument.
  // A new child stands at (0,0), so resizing is enough to cover the window; the size is taken
  // once, here.
  auto* overlay = new Overlay(std::forward<Arguments>(arguments)..., window);
  MarkAsGuideOverlay(overlay);
  overlay->resize(window->size());
  return overlay;
}

}  // namespace

BeginnerGuideWidget* StartBeginnerGuide(QWidget* window, std::vector<QRect> targets) {
  auto* guide = CoverWindow<BeginnerGuideWidget>(window);
  // The targets go in before the start, so that the first step already has its rectangle.
  guide->SetTargetRects(std::move(targets));
  guide->StartGuide(0, 0);
  return guide;
}

MarkGuideWidget* StartMarkTrackGuide(QWidget* window, const QRect& lanes_button) {
  auto* guide = CoverWindow<MarkGuideWidget>(window);
  guide->StartMarkGuide1(lanes_button);
  return guide;
}

FunctionGuideWidget* StartNewUiGuide(QWidget* window) {
  auto* guide = CoverWindow<FunctionGuideWidget>(window);
  guide->StartFunctionDialog();
  return guide;
}

MidiRecordGuideWidget* StartMidiInputGuide(QWidget* window, const QPoint& quantize_button,
                                           const QPoint& record_button) {
  // This overlay deletes itself when it closes, so the returned pointer must not be used after
  // that without a guard such as QPointer.
  auto* guide = CoverWindow<MidiRecordGuideWidget>(window, quantize_button, record_button);
  guide->StartGuide();
  return guide;
}

RapGuideWidget* StartMaterialGuide(QWidget* window, std::vector<QRect> targets) {
  auto* guide = CoverWindow<RapGuideWidget>(window);
  guide->SetTargetRects(std::move(targets));
  guide->StartGuide();
  return guide;
}

}  // namespace cantiva::guide
