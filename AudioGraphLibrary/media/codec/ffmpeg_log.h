#pragma once

namespace media {

// Sends FFmpeg's own messages through the program's log instead of straight to stderr.
// FFmpeg's errors become warnings of ours (the codec classes report what failed in their own
// words); its warnings, notices and chatter are dropped, so that a clean start or export
// prints nothing of FFmpeg. Safe to call from any thread, any number of times; the first call
// installs it.
void RouteFfmpegLog();

}  // namespace media
