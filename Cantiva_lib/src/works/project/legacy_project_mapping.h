#pragma once

#include <memory>

#include "brisk/cv_app_model.h"
#include "works/bean/work.h"

namespace cantiva {

// Turns a decoded legacy project into a new song: its tempos and time signatures, one
// singing track per legacy singing track (instrument tracks are left out) with one pattern
// of its notes, their lyrics reduced to Chinese characters with pinyin from the lyric
// conversion, and the user's pitch edits.
//
// Throws WorksParseError (kProtoParseFailed) for a project whose positions no song can hold:
// a note end or key outside the integer range, or patterns too long to keep their curves.
std::shared_ptr<Work> WorkFromLegacyModel(const Brisk::CvAppModel& model);

}  // namespace cantiva
