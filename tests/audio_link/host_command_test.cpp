/*
 * Pins down how `parseHostCommand` turns a text into a command kind and a time in seconds,
 * including texts that are incomplete or malformed.
 */
#include "audio/host_command.h"

#include <gtest/gtest.h>

#include <string>

namespace cantiva::test {
namespace {

using Kind = audio::HostCommand::Kind;

struct CommandCase {
  std::string text;
  audio::HostCommand expected;
};

class HostCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(HostCommandTest, ReadsTheFirstWordFoundAndTheLastPieceAsSeconds) {
  EXPECT_EQ(audio::parseHostCommand(GetParam().text), GetParam().expected) << GetParam().text;
}

// Words are matched anywhere and in upper case only, START before STOP before SEEK, whatever their
// order in the text: "RESTARTED" starts and "SEEK 3 STOP" stops. The time is the number that opens
// the last piece after a space, so "7.25s" gives 7.25, while a trailing space leaves an empty
// piece and gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, HostCommandTest,
                         ::testing::Values(CommandCase{"START", {Kind::kStart, 0.0}},
                                           CommandCase{"RESTARTED", {Kind::kStart, 0.0}},
                                           CommandCase{"STOP", {Kind::kStop, 0.0}},
                                           CommandCase{"SEEK 3 STOP", {Kind::kStop, 0.0}},
                                           CommandCase{"STOP START", {Kind::kStart, 0.0}},
                                           CommandCase{"SEEK 12.5", {Kind::kSeek, 12.5}},
                                           CommandCase{"SEEK 12.5 ", {Kind::kSeek, 0.0}},
                                           CommandCase{"SEEK", {Kind::kSeek, 0.0}},
                                           CommandCase{"SEEK 1 2 7.25s", {Kind::kSeek, 7.25}},
                                           CommandCase{"SEEK abc", {Kind::kSeek, 0.0}},
                                           CommandCase{"SEEK inf", {Kind::kSeek, 0.0}},
                                           CommandCase{"seek 4", {Kind::kNone, 0.0}},
                                           CommandCase{"", {Kind::kNone, 0.0}}));

}  // namespace
}  // namespace cantiva::test
