// A library under the file name of FFmpeg's utility library that holds nothing of it.
extern "C" int cantiva_stand_in_avutil() { return 0; }
