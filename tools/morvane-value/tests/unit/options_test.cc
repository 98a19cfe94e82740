// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The option parser on its own descriptions: which words are options,
// where values come from, and what it refuses.

#include "cli/options.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "text/errors.h"

namespace morvane_value {
namespace {

constexpr Option kJson = Flag("--json", &Invocation::json, "JSON");
constexpr Option kMap =
    WithValue("--map", "FILE", "a file name", &Invocation::map, "a map");
constexpr Option kTimeout =
    WithValue("--timeout", "SECONDS", "one value in seconds",
              &Invocation::timeout, "how long");

SplitLine Split(const std::vector<std::string>& arguments) {
  return SplitArguments(arguments, {&kJson, &kMap, &kTimeout});
}

// The line as text: words, then NAME=VALUE for each option, then help and
// version when given.
std::string Describe(const SplitLine& line) {
  std::string text;
  for (const std::string& word : line.words) text += "[" + word + "]";
  for (const GivenOption& given : line.options) {
    text += std::string(" ") + given.option->name;
    if (given.option->value != nullptr) text += "=" + given.value;
  }
  if (line.help) text += " help";
  if (line.version) text += " version";
  return text;
}

TEST(OptionsTest, SplitsOptionsFromWords) {
  struct Case {
    std::vector<std::string> arguments;
    const char* expected;
  };
  const Case cases[] = {
      {{"--json", "decode", "9.001", "0C1A"}, "[decode][9.001][0C1A] --json"},
      {{"encode", "9.001", "-21", "--json"}, "[encode][9.001][-21] --json"},
      {{"decode", "9.001", "-"}, "[decode][9.001][-]"},
      {{"log", "--map", "m.csv", "-"}, "[log][-] --map=m.csv"},
      {{"log", "--map=m.csv", "-"}, "[log][-] --map=m.csv"},
      // A value may contain '=' and look like an option.
      {{"--map=a=b.csv", "log"}, "[log] --map=a=b.csv"},
      {{"--map", "--json", "log"}, "[log] --map=--json"},
      {{"read", "--timeout", "-1"}, "[read] --timeout=-1"},
      // "--" ends the options, once: a second one is a word.
      {{"encode", "16.000", "--", "--json", "--", "-h"},
       "[encode][16.000][--json][--][-h]"},
      {{"-h"}, " help"},
      {{"decode", "--help", "--version"}, "[decode] help version"},
      // Single-dash words other than -h are words.
      {{"-x", "-"}, "[-x][-]"},
      {{"--json", "--json", "list"}, "[list] --json --json"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(c.expected, Describe(Split(c.arguments)));
  }
}

TEST(OptionsTest, RefusesWhatItCannotRead) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"list", "--frob"}, "unknown option '--frob'"},
      {{"--frob=1", "list"}, "unknown option '--frob'"},
      // No prefixes of names, no names with something after them.
      {{"--ma", "m.csv"}, "unknown option '--ma'"},
      {{"--mapfile", "m.csv"}, "unknown option '--mapfile'"},
      {{"--\x1B[2J"}, "unknown option '--\\x1B[2J'"},
      {{"log", "--map"}, "--map needs a file name"},
      {{"log", "--map="}, "--map needs a file name"},
      {{"log", "--map", ""}, "--map needs a file name"},
      {{"read", "--timeout"}, "--timeout needs one value in seconds"},
      {{"--json=yes"}, "--json takes no value"},
      {{"--help=me"}, "--help takes no value"},
      {{"--map", "a", "--map=b"}, "--map is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    try {
      Split(c.arguments);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(c.message, std::string(e.what()));
    }
  }
}

TEST(OptionsTest, ApplyFillsTheFieldsOfTheGivenOptions) {
  Invocation invocation;
  ApplyOptions(
      Split({"--timeout=2.5", "--json", "read", "--map", "m.csv"}).options,
      &invocation);
  EXPECT_TRUE(invocation.json);
  EXPECT_EQ("m.csv", invocation.map);
  EXPECT_EQ("2.5", invocation.timeout);
  EXPECT_EQ("", invocation.project);
  EXPECT_TRUE(invocation.operands.empty());
}

}  // namespace
}  // namespace morvane_value
