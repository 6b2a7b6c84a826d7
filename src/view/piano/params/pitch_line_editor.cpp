/*
 * Keeps the state it is given and answers the pointer and paint calls with empty bodies, so
 * calling them changes nothing.
 */
#include "view/piano/params/pitch_line_editor.h"

namespace cantiva {

PitchLineEditor::PitchLineEditor(PianoState* state, QObject* parent)
    : QObject(parent), state_(state) {}

void PitchLineEditor::MouseDown(QGraphicsSceneMouseEvent*) {}

void PitchLineEditor::MouseMove(QGraphicsSceneMouseEvent*) {}

void PitchLineEditor::MouseUp(QGraphicsSceneMouseEvent*) {}

void PitchLineEditor::DrawPitch(QPainter*, const QRectF&) {}

}  // namespace cantiva
