#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <vector>

namespace cantiva {

class BeginnerGuideWidget;
class FunctionGuideWidget;
class MarkGuideWidget;
class MidiRecordGuideWidget;
class RapGuideWidget;

namespace guide {

// Each starter lays its overlay over the whole of |window| (the editor window, which owns
// it) and starts it. When to start and whether a guide was already seen is the window's.
// Rectangles and points are in |window|'s coordinates.

// |targets|: the play area, the song information area, the singer dock, the track area, the
// piano dock and the play button.
BeginnerGuideWidget* StartBeginnerGuide(QWidget* window, std::vector<QRect> targets);
MarkGuideWidget* StartMarkTrackGuide(QWidget* window, const QRect& lanes_button);
FunctionGuideWidget* StartNewUiGuide(QWidget* window);
MidiRecordGuideWidget* StartMidiInputGuide(QWidget* window, const QPoint& quantize_button,
                                           const QPoint& record_button);
// |targets|: the rap singer's row, the add-track button, the piano dock twice, the material
// button and the material dock.
RapGuideWidget* StartMaterialGuide(QWidget* window, std::vector<QRect> targets);

}  // namespace guide
}  // namespace cantiva
