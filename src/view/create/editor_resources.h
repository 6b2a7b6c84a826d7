#pragma once

namespace cantiva {

// Starts loading, in the background and once per run, what only the editor uses: the lyric
// conversion tables and the piano's key samples. The home window needs neither, so they load
// when the first editor window is made rather than at start-up; the audio engine is running
// by then (the home window starts it).
void StartLoadingEditorResources();

}  // namespace cantiva
