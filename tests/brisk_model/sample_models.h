#pragma once

#include <QByteArray>
#include <QString>

#include "brisk/cv_app_model.h"

namespace brisk_test {

QSharedPointer<Brisk::CvLineParam> curve(std::initializer_list<Brisk::CvLineParamPoint> points);

// One singing track without notes or curves, one tempo and one beat.
Brisk::CvAppModel oneTrackModel();

// Every field set to a value other than its default: two singing tracks (notes with every
// optional part, all five curves on the first), an instrument track, tempos and beats.
Brisk::CvAppModel richModel();

// Every field of the model as text, so that two models compare with a readable difference.
QString describe(const Brisk::CvAppModel& model);

// The bare stream that the library writes for the model.
QByteArray encode(const Brisk::CvAppModel& model);

// The model a bare stream holds; the stream must read without a failure.
Brisk::CvAppModel decode(const QByteArray& bytes);

}  // namespace brisk_test
