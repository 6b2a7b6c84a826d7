/* Plain function interface of libbrisk: reads and writes bare legacy project streams
 * (without the two leading strings of a file) through C records.
 *
 * Everything in a context is allocated from the C heap and owned by the context: whatever the
 * host puts in (data, model tree) and whatever the library puts in (results, message) is
 * released by the library on the next read or write, or by brisk_cantiva_free_context.
 * Texts are UTF-8 pointer/length pairs; the library writes them without a terminating zero and
 * an empty text as a null pointer; on input a negative length means zero-terminated text.
 * Flags hold 0 or 1. The layouts are fixed for a 64-bit platform. */
#pragma once

#include <stdint.h>

#include "brisk/brisk_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One link of a singly linked list; an empty list is a null pointer. */
typedef struct brisk_node {
  void* data; /* the element record, never null */
  struct brisk_node* next;
} brisk_node;

typedef struct brisk_cantiva_point {
  int32_t pos;
  int32_t value;
} brisk_cantiva_point;

typedef struct brisk_cantiva_tempo {
  uint8_t overlapped;
  int32_t pos;
  int32_t tempo;
} brisk_cantiva_tempo;

typedef struct brisk_cantiva_beat {
  uint8_t overlapped;
  int32_t bar_index;
  int32_t x;
  int32_t y;
} brisk_cantiva_beat;

typedef struct brisk_cantiva_phone_info {
  float head_phone_time_in_sec;
  float mid_part_over_tail_part_ratio;
} brisk_cantiva_phone_info;

typedef struct brisk_cantiva_vibrato_percent_info {
  float start_percent;
  float end_percent;
} brisk_cantiva_vibrato_percent_info;

typedef struct brisk_cantiva_vibrato_style {
  uint8_t is_anti_phase;
  brisk_node* amp_line;  /* of brisk_cantiva_point */
  brisk_node* freq_line; /* of brisk_cantiva_point */
} brisk_cantiva_vibrato_style;

typedef struct brisk_cantiva_note {
  uint8_t overlapped;
  brisk_cantiva_phone_info* note_phone_info; /* or null */
  int32_t vibrato_percent;
  brisk_cantiva_vibrato_style* vibrato;                     /* or null */
  brisk_cantiva_vibrato_percent_info* vibrato_percent_info; /* or null */
  int32_t start_pos;
  int32_t width_pos;
  int32_t key_index;
  char* lyric;
  int32_t lyric_length;
  char* pronouncing;
  int32_t pronouncing_length;
  uint8_t padding_after_pronouncing[4];
  int32_t head_tag;
} brisk_cantiva_note;

/* The part shared by both track kinds; a record of either kind starts with it. */
typedef struct brisk_cantiva_track {
  double volume;
  double pan;
  char* name;
  int32_t name_length;
  uint8_t padding_after_name[4];
  uint8_t mute;
  uint8_t solo;
  int32_t type; /* 0 singing track (brisk_cantiva_singing_track), else instrument track */
} brisk_cantiva_track;

typedef struct brisk_cantiva_singing_track {
  brisk_cantiva_track track;
  char* ai_singer_id;
  int32_t ai_singer_id_length;
  brisk_node* note_list; /* of brisk_cantiva_note */
  uint8_t need_refresh_base_metadata_flag;
  brisk_node* edited_pitch_line; /* each of brisk_cantiva_point */
  brisk_node* edited_volume_line;
  brisk_node* edited_breath_line;
  brisk_node* edited_gender_line;
  brisk_node* edited_power_line;
  int32_t reverb_preset;
} brisk_cantiva_singing_track;

typedef struct brisk_cantiva_instrument_track {
  brisk_cantiva_track track;
  double sample_rate;
  int32_t sample_count;
  int32_t channel_count;
  int32_t offset_in_pos;
  char* instrument_file_path;
  int32_t instrument_file_path_length;
} brisk_cantiva_instrument_track;

typedef struct brisk_cantiva_model {
  char* project_file_path;
  int32_t project_file_path_length;
  brisk_node* tempo_list; /* of brisk_cantiva_tempo */
  brisk_node* beat_list;  /* of brisk_cantiva_beat */
  brisk_node* track_list; /* of brisk_cantiva_track */
  int32_t quantize;
  uint8_t is_triplet;
  uint8_t is_numerial_key_name;
  int32_t first_numerial_key_name_at_index;
} brisk_cantiva_model;

typedef struct brisk_cantiva_context {
  int32_t status; /* 0 Ok, 1 ReadPastEnd, 2 ReadCorruptData, 3 WriteFailed */
  char* message;  /* diagnostics of a failed call, or null */
  int32_t message_length;
  char* data; /* NRBF bytes: input of a read, output of a write */
  int32_t data_length;
  brisk_cantiva_model* model; /* output of a read, input of a write */
} brisk_cantiva_context;

/* Installs the message capture once; call before reading or writing from several threads. */
BRISK_EXPORT void brisk_dll_init(void);
/* Restores the message handler that was in force before brisk_dll_init. */
BRISK_EXPORT void brisk_dll_exit(void);

BRISK_EXPORT void* brisk_malloc(int32_t size); /* zero-filled; null on failure */
BRISK_EXPORT void brisk_free(void* pointer);
BRISK_EXPORT void* brisk_memcpy(void* destination, const void* source, int32_t length);
BRISK_EXPORT void* brisk_memset(void* buffer, int32_t fill, int32_t length);

BRISK_EXPORT brisk_cantiva_context* brisk_cantiva_alloc_context(void);
BRISK_EXPORT void brisk_cantiva_free_context(brisk_cantiva_context* context);
/* data -> model; on failure status and message are set and model is null. */
BRISK_EXPORT void brisk_cantiva_read(brisk_cantiva_context* context);
/* model -> data; on failure status and message are set and data is null. */
BRISK_EXPORT void brisk_cantiva_write(brisk_cantiva_context* context);

#ifdef __cplusplus
}
#endif
