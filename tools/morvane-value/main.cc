// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// morvane-value: decodes and encodes KNX group value payloads from the
// command line. Everything but the process lives in the libraries of the
// folders; see cli/dispatch.h.

#include <iostream>
#include <string>
#include <vector>

#include "cli/dispatch.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  morvane_value::Streams streams{std::cin, std::cout, std::cerr};
  streams.in_fd = 0;  // standard input, not read through std::cin before
  return morvane_value::RunCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), streams);
}
