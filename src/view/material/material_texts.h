#pragma once

#include <QString>

namespace cantiva {

class MaterialData;

// What the material rows show and what the search compares.
namespace material_texts {

// General notation with at most six significant digits: 120, 92.5, 100.25.
QString TempoText(float bpm);
// "4/4".
QString TimeSignatureText(const MaterialData& record);
// The word count of each segment, joined by ",": "8,8,12"; empty without segments.
QString SegmentsText(const MaterialData& record);
// Whole seconds as "mm:ss", the minutes not capped: 185.7 s gives "03:05".
QString DurationText(float seconds);

// Whether the row of |record| stays shown for the search |text|: the title (ignoring case) or
// the tempo contains it, or for an accompaniment the time signature's numbers, the key, the
// style or the author, for a rhythm pattern the bar count or a segment's word count.
bool MatchesSearch(const MaterialData& record, const QString& text);

}  // namespace material_texts

}  // namespace cantiva
