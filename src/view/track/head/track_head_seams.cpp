/*
 * Supplies the default runners for the drag and the colour dialog through one shared instance;
 * both block until the user is done.
 */
#include "view/track/head/track_head_seams.h"

#include <QColorDialog>
#include <QDrag>

#include "util/single_instance.h"

namespace cantiva {

TrackHeadSeams* TrackHeadSeams::instance() { return SingleInstance<TrackHeadSeams>::Get(); }

TrackHeadSeams::TrackHeadSeams()
    : run_drag([](QDrag* drag) { drag->exec(Qt::MoveAction); }),
      run_color_dialog([](const QColor& initial, const ColorPreview& preview) {
        QColorDialog dialog(initial);
        // With the dialog as context, the preview is connected only while it lives.
        QObject::connect(&dialog, &QColorDialog::currentColorChanged, &dialog, preview);
        if (dialog.exec() != QDialog::Accepted) return std::optional<QColor>();
        return std::optional<QColor>(dialog.selectedColor());
      }) {}

}  // namespace cantiva
