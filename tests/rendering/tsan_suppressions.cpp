// ThreadSanitizer reports outside our code that this suite runs into. Only read by a
// ThreadSanitizer build.
//
// - glog, built without ThreadSanitizer, guards its global logging state with reader-writer
//   locks of its own; when the pool threads of the pipeline log while a test ends, glog's
//   handling of such a lock on the main thread looks unordered against them.
extern "C" const char* __tsan_default_suppressions() { return "race:libglog.so\n"; }
