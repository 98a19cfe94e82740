// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: the CSV map reader of morvane-value on hostile bytes. Only
// DataError may be thrown, its message shown safely on a terminal; a map
// read is sorted, each address once, each type a datapoint id. Input
// without CR is read three times, its line ends as LF, as CR LF and as CR,
// and must give the same map or the same refusal each time: the three
// end lines alike, inside quotes too.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_input.h"
#include "fuzz_map_checks.h"
#include "projects/csv_map.h"
#include "telegrams/address.h"
#include "text/errors.h"

namespace {

// The map as text, or "refused: " and the message.
std::string Read(const std::string& csv) {
  std::istringstream in(csv);
  try {
    const morvane_value::AddressMap map =
        morvane_value::ReadCsvMap(in, "map.csv");
    morvane_fuzz::CheckMap(map);
    std::string text = morvane_value::FormatGroupAddress(0, map.style) + "\n";
    for (const morvane_value::GroupAddressEntry& e : map.Entries()) {
      text += std::to_string(e.raw) + "|" + e.dpt + "|" + e.name + "\n";
    }
    return text;
  } catch (const morvane_value::DataError& e) {
    morvane_fuzz::CheckShown(e.what(), "a refusal");
    return std::string("refused: ") + e.what();
  }
}

std::string WithLineEnds(const std::string& text, const char* end) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += end;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string csv(reinterpret_cast<const char*>(data), size);
  const std::string lf = Read(csv);
  if (csv.find('\r') != std::string::npos) return 0;
  for (const char* end : {"\r\n", "\r"}) {
    const std::string other = Read(WithLineEnds(csv, end));
    FUZZ_CHECK(other == lf, "line ends %s give\n%s\nLF gives\n%s",
               end[1] ? "CR LF" : "CR", other.substr(0, 300).c_str(),
               lf.substr(0, 300).c_str());
  }
  return 0;
}
