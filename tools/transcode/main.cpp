// cantiva-transcode: decodes an audio file and writes it as WAV, MP3 or M4A. The output is
// complete or left as it was: a failed write exits 1, an interrupt exits by its signal, and
// neither leaves a temporary file.
#include <glog/logging.h>

#include <cstdio>

#include "audio/interrupted_files.h"
#include "tool_usage.h"
#include "transcode.h"

int main(int argc, char** argv) {
  if (cantiva::tool::AsksForHelp(argc, argv)) {
    return cantiva::tool::PrintUsage(cantiva::transcode::kUsage, true);
  }
  FLAGS_logtostderr = true;
  google::InitGoogleLogging(argv[0]);
  audio::interrupted_files::installHandlers();
  cantiva::transcode::Options options;
  std::string error;
  if (!cantiva::transcode::ParseArguments(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  error = cantiva::transcode::Transcode(options);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
