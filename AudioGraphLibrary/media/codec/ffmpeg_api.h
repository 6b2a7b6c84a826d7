#pragma once

// The FFmpeg functions the codec classes call, reached through a table filled when the first
// decode or encode needs them: the program does not link FFmpeg, so starting it loads none of
// FFmpeg's libraries nor what they depend on. The headers still give every function its type.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <cstddef>
#include <memory>
#include <string>

// One list per library, so that the table's slots and their binding never drift apart.
#define CANTIVA_AVUTIL_FUNCTIONS(X)     \
  X(av_audio_fifo_alloc)                \
  X(av_audio_fifo_free)                 \
  X(av_audio_fifo_read)                 \
  X(av_audio_fifo_realloc)              \
  X(av_audio_fifo_size)                 \
  X(av_audio_fifo_write)                \
  X(av_channel_layout_copy)             \
  X(av_channel_layout_default)          \
  X(av_channel_layout_uninit)           \
  X(av_frame_alloc)                     \
  X(av_frame_free)                      \
  X(av_frame_get_buffer)                \
  X(av_frame_make_writable)             \
  X(av_frame_unref)                     \
  X(av_freep)                           \
  X(av_log_format_line2)                \
  X(av_log_get_level)                   \
  X(av_log_set_callback)                \
  X(av_log_set_level)                   \
  X(av_malloc)                          \
  X(av_max_alloc)                       \
  X(av_rescale_q)                       \
  X(av_rescale_rnd)                     \
  X(av_samples_alloc_array_and_samples) \
  X(av_strdup)                          \
  X(av_strerror)

#define CANTIVA_SWRESAMPLE_FUNCTIONS(X) \
  X(swr_alloc_set_opts2)                \
  X(swr_convert)                        \
  X(swr_free)                           \
  X(swr_get_delay)                      \
  X(swr_init)

#define CANTIVA_AVCODEC_FUNCTIONS(X) \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_rescale_ts)            \
  X(av_packet_unref)                 \
  X(avcodec_alloc_context3)          \
  X(avcodec_find_encoder)            \
  X(avcodec_find_encoder_by_name)    \
  X(avcodec_free_context)            \
  X(avcodec_open2)                   \
  X(avcodec_parameters_from_context) \
  X(avcodec_parameters_to_context)   \
  X(avcodec_receive_frame)           \
  X(avcodec_receive_packet)          \
  X(avcodec_send_frame)              \
  X(avcodec_send_packet)

#define CANTIVA_AVFORMAT_FUNCTIONS(X) \
  X(av_dump_format)                   \
  X(av_find_best_stream)              \
  X(av_find_input_format)             \
  X(av_guess_format)                  \
  X(av_read_frame)                    \
  X(av_write_frame)                   \
  X(av_write_trailer)                 \
  X(avformat_alloc_context)           \
  X(avformat_close_input)             \
  X(avformat_find_stream_info)        \
  X(avformat_free_context)            \
  X(avformat_new_stream)              \
  X(avformat_open_input)              \
  X(avformat_write_header)            \
  X(avio_alloc_context)               \
  X(avio_closep)                      \
  X(avio_context_free)                \
  X(avio_flush)                       \
  X(avio_open)

namespace media {

// Every slot has the type of the FFmpeg function of its name; a table handed out has them all
// filled.
struct FFmpegApi {
#define CANTIVA_FFMPEG_SLOT(name) decltype(&::name) name = nullptr;
  CANTIVA_AVUTIL_FUNCTIONS(CANTIVA_FFMPEG_SLOT)
  CANTIVA_SWRESAMPLE_FUNCTIONS(CANTIVA_FFMPEG_SLOT)
  CANTIVA_AVCODEC_FUNCTIONS(CANTIVA_FFMPEG_SLOT)
  CANTIVA_AVFORMAT_FUNCTIONS(CANTIVA_FFMPEG_SLOT)
#undef CANTIVA_FFMPEG_SLOT
};

// The file names of FFmpeg's four libraries, opened in this order (each needs the ones before).
struct FFmpegLibraryNames {
  const char* avutil;
  const char* swresample;
  const char* avcodec;
  const char* avformat;
};

// The libraries of the major versions whose headers this program was compiled against.
FFmpegLibraryNames InstalledFFmpegLibraries();

// Opens the libraries `names` gives and fills a table from them. Null when a library cannot be
// opened or lacks a function, with the first such failure in `*error`.
std::unique_ptr<FFmpegApi> OpenFFmpeg(const FFmpegLibraryNames& names, std::string* error);

// The most FFmpeg may allocate in one block. A container's header can claim any size for a
// chunk (a 72-byte WAV whose info list claims 2 GB), and FFmpeg allocates and zeroes what it
// claims before reading it; no stream the program decodes or encodes needs a block this large.
inline constexpr std::size_t kMaxFFmpegAllocationBytes = std::size_t{100} << 20;

// The table of the installed libraries, opened on the first call (which also routes FFmpeg's
// messages into the program's log and sets kMaxFFmpegAllocationBytes) and kept until the
// process ends. Null when FFmpeg cannot be
// loaded, with the reason in `*error` (when given). Safe from any thread.
const FFmpegApi* LoadFFmpeg(std::string* error);

}  // namespace media
