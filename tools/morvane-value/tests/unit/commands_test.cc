// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The commands through streams, as main runs them: batch lines, exit
// statuses, the error line for each kind of failure.

#include <sstream>
#include <string>
#include <vector>

#include "cli/dispatch.h"
#include "cli/exit_status.h"
#include "gtest/gtest.h"
#include "morvane/group_value_exception.h"

namespace morvane_value {
namespace {

// Runs whole command lines in memory and checks the exit status, the output and the error text
// together. RunTool feeds its input string to RunCommandLine as standard input and hands back what
// was written to the two output streams. The argument "-" makes decode and encode read that input
// line by line. One test goes around RunTool and calls ReportErrors directly, to have a library
// exception thrown on purpose.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::vector<std::string>& arguments,
                const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  Streams streams{in, out, err};
  const int status = RunCommandLine(arguments, streams);
  return {status, out.str(), err.str()};
}

TEST(CommandsTest, BatchDecodeGoesOnAfterBadLines) {
  const ToolRun run =
      RunTool({"decode", "9.001", "-"},
              "# recorded\n0C1A\n\nZZ\r\n  # indented\n8BE6\n0C\n");
  EXPECT_EQ(kExitBadData, run.status);
  EXPECT_EQ("21.00 °C\n-21.00 °C\n", run.out);
  EXPECT_EQ(
      "morvane-value: line 4: malformed hex: 'Z' is not a hex digit\n"
      "morvane-value: line 7: payload of 1 byte; 9.001 takes 2 bytes\n",
      run.err);
}

TEST(CommandsTest, BatchJsonCarriesLineNumbers) {
  const ToolRun run =
      RunTool({"--json", "decode", "20.102", "-"}, "\n01\n04\n");
  EXPECT_EQ(kExitOk, run.status);
  EXPECT_EQ(
      R"({"line":2,"dpt":"20.102","name":"HVAC mode","unit":"","value":"comfort","bytes":"01"})"
      "\n"
      R"({"line":3,"dpt":"20.102","name":"HVAC mode","unit":"","value":"building protection","bytes":"04"})"
      "\n",
      run.out);
}

TEST(CommandsTest, BatchEncode) {
  const ToolRun run = RunTool({"encode", "20.102", "-"}, "comfort\nnope\n3\n");
  EXPECT_EQ(kExitBadData, run.status);
  EXPECT_EQ("01\n03\n", run.out);
  EXPECT_NE(run.err.find("line 2: 'nope' is not a value of 20.102"),
            std::string::npos)
      << run.err;
}

TEST(CommandsTest, ErrorsQuoteInputSafely) {
  // The literal is split because \0 followed by 1 would be read as one octal escape; the length 6
  // keeps the NUL from ending the string.
  const ToolRun nul = RunTool({"decode", "9.001", "-"}, std::string("0C\0"
                                                                    "1A\n",
                                                                    6));
  EXPECT_EQ(
      "morvane-value: line 1: malformed hex: '\\x00' is not a hex digit\n",
      nul.err);
  // Split again, as a hex escape would swallow the digits 0C1A.
  const ToolRun bom = RunTool({"decode", "9.001",
                               "\xEF\xBB\xBF"
                               "0C1A"});
  EXPECT_EQ("morvane-value: malformed hex: '\\uFEFF' is not a hex digit\n",
            bom.err);
  const ToolRun type = RunTool({"decode", "9.0\x1B[2J", "0C1A"});
  EXPECT_EQ(kExitUsage, type.status);
  EXPECT_EQ(std::string::npos, type.err.find('\x1B'));
}

// The payload is 14 bytes, 8 of text and 6 of zero padding. Decoding drops the padding and
// encoding the escaped text restores it, so the round trip is exact.
TEST(CommandsTest, PlainOutputNeverCarriesControlCharacters) {
  const ToolRun run = RunTool(
      {"decode", "16.000", "41 0A 42 1B 5B 33 31 6D 00 00 00 00 00 00"});
  EXPECT_EQ("A\\nB\\x1B[31m\n", run.out);
  const ToolRun back = RunTool({"encode", "16.000", "A\\nB\\x1B[31m"});
  EXPECT_EQ("41 0A 42 1B 5B 33 31 6D 00 00 00 00 00 00\n", back.out);
}

TEST(CommandsTest, ExitStatuses) {
  EXPECT_EQ(kExitOk, RunTool({"-h"}).status);
  // Position 0 means the help begins with the usage line, on standard output.
  EXPECT_EQ(0u, RunTool({"-h"}).out.find("Usage: morvane-value"));
  EXPECT_EQ(kExitUsage, RunTool({"frobnicate"}).status);
  EXPECT_EQ(kExitUsage, RunTool({"decode", "9.0011", "0C1A"}).status);
  EXPECT_EQ(kExitBadData, RunTool({"decode", "9.001", "0C"}).status);
  EXPECT_EQ(kExitUsage, RunTool({"pdt-size", "15", "--json"}).status);
}

TEST(CommandsTest, LibraryExceptionsAreInternalErrors) {
  std::istringstream in;
  std::ostringstream out, err;
  Streams streams{in, out, err};
  // The lambda needs its explicit int, since a body that only throws would be deduced as void.
  const int status = ReportErrors(streams, []() -> int {
    throw Morvane::GroupValueException("Size mismatch");
  });
  EXPECT_EQ(kExitInternal, status);
  EXPECT_EQ("morvane-value: internal error: Size mismatch\n", err.str());
}

TEST(CommandsTest, ListJsonHasEveryRow) {
  const ToolRun run = RunTool({"--json", "list"});
  EXPECT_EQ(kExitOk, run.status);
  EXPECT_NE(run.out.find(
                R"({"dpt":"20.102","name":"HVAC mode","unit":"","bits":8,)"
                R"("min":null,"max":null,"names":{"0":"auto","1":"comfort",)"),
            std::string::npos);
  // The maximum is 0.01 * 2046 * 2^15 = 670433.28; a type without named values still carries an
  // empty names object.
  EXPECT_NE(run.out.find(R"({"dpt":"9.001","name":"temperature","unit":"°C",)"
                         R"("bits":16,"min":-273,"max":670433.28,"names":{}})"),
            std::string::npos);
}

}  // namespace
}  // namespace morvane_value
