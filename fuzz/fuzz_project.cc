// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: the reader of ETS project exports (.knxproj) of
// morvane-value on hostile zip bytes, the input being the whole archive
// (seeds: the project fixtures, and the small projects of corpus/project),
// read with the password "test" (that of the protected fixtures; a wrong
// one for the rest). Only DataError may be thrown; its message and every
// warning are shown safely on a terminal; the map is sorted, each address
// once, each type a datapoint id.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_map_checks.h"
#include "projects/knxproj.h"
#include "text/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::vector<std::string> warnings;
  try {
    const morvane_value::AddressMap map = morvane_value::LoadProjectBytes(
        std::vector<unsigned char>(data, data + size), "fuzz.knxproj",
        std::string("test"), &warnings);
    morvane_fuzz::CheckMap(map);
  } catch (const morvane_value::DataError& e) {
    morvane_fuzz::CheckShown(e.what(), "a refusal");
  }
  for (const std::string& warning : warnings) {
    morvane_fuzz::CheckShown(warning, "a warning");
  }
  return 0;
}
