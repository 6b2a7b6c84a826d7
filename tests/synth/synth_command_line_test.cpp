/*
 * Checks how the service's arguments become ServiceOptions and which arguments are refused.
 * Failures and delays are kept in lists, in the order given. A refusal is a false result together
 * with a non-empty message, whose wording is not checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace cantiva::synth {
namespace {

TEST(SynthCommandLine, ReadsPortFailuresAndDelays) {
  ServiceOptions options;
  std::string error;
  // A failure is written as method, status code and an optional call interval. FetchWave:14:3
  // gives UNAVAILABLE with every_nth 3, while FetchRapMetadata:4 leaves the interval at 1. The
  // second --fail has its value in the next argument instead of after an equals sign.
  ASSERT_TRUE(ParseCommandLine({"--port=5123", "--fail=FetchWave:14:3", "--fail",
                                "FetchRapMetadata:4", "--delay=FetchAdditionMetadata:250"},
                               &options, &error))
      << error;
  EXPECT_EQ(options.port, 5123);
  ASSERT_EQ(options.failures.size(), 2u);
  EXPECT_EQ(options.failures[0].first, SynthMethod::kFetchWave);
  EXPECT_EQ(options.failures[0].second.code, grpc::StatusCode::UNAVAILABLE);
  EXPECT_EQ(options.failures[0].second.every_nth, 3);
  EXPECT_EQ(options.failures[1].second.code, grpc::StatusCode::DEADLINE_EXCEEDED);
  EXPECT_EQ(options.failures[1].second.every_nth, 1);
  ASSERT_EQ(options.delays.size(), 1u);
  EXPECT_EQ(options.delays[0].second, std::chrono::milliseconds(250));
}

TEST(SynthCommandLine, RefusesBadArguments) {
  // Ports end at 65535. Status code 0 means OK, which is no failure, and 16 is the highest gRPC
  // code, so 0 and 17 are both out of range. An interval of 0 and a negative delay are refused as
  // well.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--port=70000"},
                                               {"--port=abc"},
                                               {"--fail=FetchSong:14"},
                                               {"--fail=FetchWave:0"},
                                               {"--fail=FetchWave:17"},
                                               {"--fail=FetchWave:14:0"},
                                               {"--fail=FetchWave"},
                                               {"--delay=FetchWave"},
                                               {"--delay=FetchWave:-5"},
                                               {"--verbose"}}) {
    // Made anew for each case, so a message left by one cannot satisfy the check of the next.
    ServiceOptions options;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, &options, &error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace cantiva::synth
