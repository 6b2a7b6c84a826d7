#pragma once

namespace crash_handler {

// Writes the dump of a crash to |path| with async-signal-safe calls only: a text header
// ("cantiva-dump 1", the signal, the faulting address, the process id) followed by the
// return addresses of the crashed thread, one per line. False when the file cannot be made.
bool WriteDump(const char* path, int signal_number, const void* fault_address);

// Formats |value| in |base| (10 or 16) into |out| (at least 24 bytes) without allocating;
// returns the length.
int FormatUnsigned(unsigned long long value, int base, char* out);

}  // namespace crash_handler
