/*
 * Exports C functions that turn a byte buffer into a tree of C records and back, with one context
 * carrying both input and output. Reading consumes data and leaves model; writing consumes model
 * and leaves data. Both take what they need from the context, release its old contents, run a
 * stream operation and store its status, with the captured messages added on failure. Buffers in
 * the context are released with the C runtime's free, so a caller must fill data with memory from
 * brisk_malloc.
 */
#include "brisk/brisk_cantiva.h"

#include <QByteArray>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "brisk/brisk_stream.h"
#include "c_model_conversion.h"
#include "message_handler.h"

// The records cross the library boundary; their layout is fixed.
static_assert(sizeof(void*) == 8, "the C records are laid out for a 64-bit platform");
// A field that is added, moved or resized stops the build here, since a caller compiled against
// the old layout would read from the wrong offsets.
static_assert(sizeof(brisk_node) == 16);
static_assert(sizeof(brisk_cantiva_context) == 48);
static_assert(offsetof(brisk_cantiva_context, message) == 8);
static_assert(offsetof(brisk_cantiva_context, data) == 24);
static_assert(offsetof(brisk_cantiva_context, model) == 40);
static_assert(sizeof(brisk_cantiva_model) == 56);
static_assert(offsetof(brisk_cantiva_model, tempo_list) == 16);
static_assert(offsetof(brisk_cantiva_model, quantize) == 40);
static_assert(offsetof(brisk_cantiva_model, is_numerial_key_name) == 45);
static_assert(offsetof(brisk_cantiva_model, first_numerial_key_name_at_index) == 48);
static_assert(sizeof(brisk_cantiva_tempo) == 12);
static_assert(sizeof(brisk_cantiva_beat) == 16);
static_assert(sizeof(brisk_cantiva_track) == 40);
static_assert(offsetof(brisk_cantiva_track, mute) == 32);
static_assert(offsetof(brisk_cantiva_track, type) == 36);
static_assert(sizeof(brisk_cantiva_singing_track) == 120);
// Offset 40 equals sizeof(brisk_cantiva_track), which leaves room for the whole common track in
// front.
static_assert(offsetof(brisk_cantiva_singing_track, ai_singer_id) == 40);
static_assert(offsetof(brisk_cantiva_singing_track, note_list) == 56);
static_assert(offsetof(brisk_cantiva_singing_track, need_refresh_base_metadata_flag) == 64);
static_assert(offsetof(brisk_cantiva_singing_track, edited_pitch_line) == 72);
static_assert(offsetof(brisk_cantiva_singing_track, edited_power_line) == 104);
static_assert(offsetof(brisk_cantiva_singing_track, reverb_preset) == 112);
static_assert(sizeof(brisk_cantiva_instrument_track) == 80);
static_assert(offsetof(brisk_cantiva_instrument_track, sample_rate) == 40);
static_assert(offsetof(brisk_cantiva_instrument_track, offset_in_pos) == 56);
static_assert(offsetof(brisk_cantiva_instrument_track, instrument_file_path) == 64);
static_assert(sizeof(brisk_cantiva_note) == 96);
static_assert(offsetof(brisk_cantiva_note, note_phone_info) == 8);
static_assert(offsetof(brisk_cantiva_note, vibrato) == 24);
static_assert(offsetof(brisk_cantiva_note, start_pos) == 40);
static_assert(offsetof(brisk_cantiva_note, lyric) == 56);
static_assert(offsetof(brisk_cantiva_note, pronouncing) == 72);
static_assert(offsetof(brisk_cantiva_note, head_tag) == 88);
static_assert(sizeof(brisk_cantiva_phone_info) == 8);
static_assert(sizeof(brisk_cantiva_vibrato_percent_info) == 8);
static_assert(sizeof(brisk_cantiva_vibrato_style) == 24);
static_assert(sizeof(brisk_cantiva_point) == 8);

namespace {

// Returns a malloc copy that the receiver must free. No terminator is added, so the length has to
// travel with the pointer.
char* copyToHeap(const QByteArray& bytes, int32_t* length) {
  *length = 0;
  // malloc(0) may return null, which the check below would take for a failed allocation.
  if (bytes.isEmpty()) return nullptr;
  auto* buffer = static_cast<char*>(std::malloc(bytes.size()));
  Q_CHECK_PTR(buffer);
  std::memcpy(buffer, bytes.constData(), bytes.size());
  *length = static_cast<int32_t>(bytes.size());
  return buffer;
}

// Empties the context but keeps the context itself and its status. Each pointer is cleared after
// its release, so a later call cannot free the same memory twice.
void releaseContents(brisk_cantiva_context* context) {
  std::free(context->message);
  context->message = nullptr;
  context->message_length = 0;
  std::free(context->data);
  context->data = nullptr;
  context->data_length = 0;
  Brisk::freeCModel(context->model);
  context->model = nullptr;
}

// Runs one stream operation with the calling thread's messages captured; on failure the
// captured text becomes the context's message.
template <typename Operation>
void runCaptured(brisk_cantiva_context* context, Operation operation) {
  Brisk::MessageHandler::beginCapture();
  const QDataStream::Status status = operation();
  const QByteArray messages = Brisk::MessageHandler::endCapture();
  context->status = status;
  // The old pointer is overwritten, not freed, so releaseContents must have run before. After a
  // success the captured text is dropped.
  if (status != QDataStream::Ok) context->message = copyToHeap(messages, &context->message_length);
}

}  // namespace

extern "C" {

void brisk_dll_init(void) { Brisk::MessageHandler::install(); }

void brisk_dll_exit(void) { Brisk::MessageHandler::uninstall(); }

void* brisk_malloc(int32_t size) {
  // Cast to size_t, -1 would become the largest possible size.
  if (size < 0) return nullptr;
  return std::calloc(static_cast<size_t>(size), 1);
}

// Memory must go back to the C runtime that allocated it, which need not be the caller's own.
void brisk_free(void* pointer) { std::free(pointer); }

void* brisk_memcpy(void* destination, const void* source, int32_t length) {
  // The test keeps a negative length from turning into a huge size_t.
  if (length > 0) std::memcpy(destination, source, static_cast<size_t>(length));
  return destination;
}

void* brisk_memset(void* buffer, int32_t fill, int32_t length) {
  // memset uses only the low byte of fill, so 0x1FF fills with 0xFF.
  if (length > 0) std::memset(buffer, fill, static_cast<size_t>(length));
  return buffer;
}

brisk_cantiva_context* brisk_cantiva_alloc_context(void) {
  // Zeroed memory gives null pointers and a status of 0, which is QDataStream::Ok, so a fresh
  // context can be filled or freed at once. The result is null when the allocation fails.
  return static_cast<brisk_cantiva_context*>(std::calloc(1, sizeof(brisk_cantiva_context)));
}

// Pointers to the message, data or model that the caller took from the context dangle afterwards.
void brisk_cantiva_free_context(brisk_cantiva_context* context) {
  if (context == nullptr) return;
  releaseContents(context);
  std::free(context);
}

void brisk_cantiva_read(brisk_cantiva_context* context) {
  QByteArray bytes;
  if (context->data != nullptr) {
    // A negative length means that data ends at its first zero byte. Both constructors copy, so
    // bytes outlives the buffer released below.
    bytes = context->data_length < 0 ? QByteArray(context->data)
                                     : QByteArray(context->data, context->data_length);
  }
  releaseContents(context);
  Brisk::CvAppModel model;
  // The stream lives inside the lambda, so it is destroyed before the capture ends.
  runCaptured(context, [&] {
    Brisk::BriskStream stream(bytes);
    stream >> model;
    return stream.status();
  });
  // After a failure model stays null, and the input is already gone.
  if (context->status == QDataStream::Ok) context->model = Brisk::toCModel(model);
}

void brisk_cantiva_write(brisk_cantiva_context* context) {
  // The conversion must come before releaseContents, which frees the C model. Without a model, a
  // default one is written.
  const Brisk::CvAppModel model =
      context->model != nullptr ? Brisk::fromCModel(*context->model) : Brisk::CvAppModel();
  releaseContents(context);
  QByteArray bytes;
  runCaptured(context, [&] {
    Brisk::BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
    stream << model;
    return stream.status();
  });
  // Bytes from a failed write are discarded with the local array.
  if (context->status == QDataStream::Ok) context->data = copyToHeap(bytes, &context->data_length);
}

}  // extern "C"
