#pragma once

namespace media {

struct FFmpegApi;

// Sends FFmpeg's own messages through the program's log instead of straight to stderr.
// FFmpeg's errors become warnings of ours (the codec classes report what failed in their own
// words); its warnings, notices and chatter are dropped, so that a clean start or export
// prints nothing of FFmpeg. Installed once, through `api`, when FFmpeg is loaded; `api` must
// stay valid until the process ends.
void RouteFfmpegLog(const FFmpegApi& api);

}  // namespace media
