/*
 * Writes a small text dump from inside a signal handler. Text goes straight to a file descriptor
 * through write(), and numbers are formatted into buffers on the stack, because stdio and heap
 * allocation are not allowed there.
 */
#include "crash_handler/dump_writer.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace crash_handler {

namespace {

constexpr int kMaxFrames = 64;

void WriteText(int fd, const char* text) {
  size_t left = std::strlen(text);
  // write() may take part of the text, so the loop goes on from where it stopped.
  while (left > 0) {
    const ssize_t written = ::write(fd, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

void WriteField(int fd, const char* name, unsigned long long value, int base) {
  char digits[24];
  digits[FormatUnsigned(value, base, digits)] = '\0';
  WriteText(fd, name);
  WriteText(fd, base == 16 ? " 0x" : " ");
  WriteText(fd, digits);
  WriteText(fd, "\n");
}

}  // namespace

int FormatUnsigned(unsigned long long value, int base, char* out) {
  char reversed[24];
  int length = 0;
  // Digits come out lowest first and are reversed below: 26 in base 16 gives "a", then "1", and
  // ends as "1a". The test at the end of the loop lets 0 produce one digit.
  do {
    const int digit = static_cast<int>(value % base);
    reversed[length++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= base;
  } while (value != 0);
  for (int i = 0; i < length; ++i) out[i] = reversed[length - 1 - i];
  return length;
}

bool WriteDump(const char* path, int signal_number, const void* fault_address) {
  // O_EXCL makes an existing file an error instead of overwriting it, and mode 0600 keeps the dump
  // to its owner.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  WriteText(fd, "cantiva-dump 1\n");
  WriteField(fd, "signal", static_cast<unsigned long long>(signal_number), 10);
  WriteField(fd, "address", reinterpret_cast<uintptr_t>(fault_address), 16);
  WriteField(fd, "pid", static_cast<unsigned long long>(::getpid()), 10);
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  for (int i = 0; i < count; ++i) {
    WriteField(fd, "frame", reinterpret_cast<uintptr_t>(frames[i]), 16);
  }
  ::fsync(fd);
  ::close(fd);
  return true;
}

}  // namespace crash_handler
