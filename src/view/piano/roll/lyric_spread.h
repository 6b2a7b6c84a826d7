#pragma once

#include <QList>
#include <QString>

namespace cantiva {

class PianoState;

// Spreads lyric tokens over the notes of the open pattern from the `first` one in time order,
// one token per note, as one step: a syllable becomes the note's lyric with its pinyin (a run
// of Chinese characters read as one phrase), a "-" holds the note before, stretching it to
// this one (in a rap pattern it is sung as "啦" instead). A token equal to the note's lyric
// leaves the note alone; tokens past the last note are ignored.
void SpreadLyrics(PianoState& state, int first, const QList<QString>& tokens);

}  // namespace cantiva
