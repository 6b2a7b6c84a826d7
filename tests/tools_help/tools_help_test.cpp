/*
 * Starts each program in CANTIVA_TOOL_PATHS with --help and again with -h, expecting exit code 0
 * and output that begins with the usage line.
 */
#include <gtest/gtest.h>

#include "program_run.h"

namespace cantiva::test {
namespace {

class ToolHelpTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ToolHelpTest, HelpPrintsTheUsageAndSucceeds) {
  for (const char* option : {"--help", "-h"}) {
    const ProgramRun run = RunProgram(GetParam(), {option});
    EXPECT_EQ(run.exit_code, 0) << option << ": " << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("usage: ")) << option << ": " << run.out.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolHelpTest, ::testing::Values(CANTIVA_TOOL_PATHS));

}  // namespace
}  // namespace cantiva::test
