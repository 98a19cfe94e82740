// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Checks shared by the fuzz targets of morvane-value's project and map
// readers: what a map holds, and what a message may hold.

#ifndef MORVANE_FUZZ_FUZZ_MAP_CHECKS_H_
#define MORVANE_FUZZ_FUZZ_MAP_CHECKS_H_

#include <string>
#include <string_view>

#include "catalogue/datapoint_id.h"
#include "fuzz_input.h"
#include "projects/address_map.h"
#include "text/escape.h"

namespace morvane_fuzz {

// Text shown on a terminal: no control character, no invisible one, no
// byte that is not UTF-8 (every such thing escaped).
inline void CheckShown(std::string_view text, const char* what) {
  morvane_value::ForEachCharacter(text, [&](morvane_value::CharacterKind kind,
                                            std::string_view, char32_t code) {
    FUZZ_CHECK(kind == morvane_value::CharacterKind::kPrintable,
               "%s holds U+%04X raw (kind %d): %s", what,
               static_cast<unsigned>(code), static_cast<int>(kind),
               std::string(text.substr(0, 200)).c_str());
  });
}

// Entries sorted with each address once; each type a datapoint id that
// reads back the same, with a source, or none without one.
inline void CheckMap(const morvane_value::AddressMap& map) {
  long last = -1;
  for (const morvane_value::GroupAddressEntry& e : map.Entries()) {
    FUZZ_CHECK(static_cast<long>(e.raw) > last, "address %u after %ld", e.raw,
               last);
    last = e.raw;
    FUZZ_CHECK(map.Find(e.raw) == &e, "Find(%u) misses its entry", e.raw);
    FUZZ_CHECK(
        e.dpt.empty() == (e.dpt_source == morvane_value::DptSource::kNone),
        "type '%s' with source %s", e.dpt.c_str(),
        morvane_value::DptSourceName(e.dpt_source)
            ? morvane_value::DptSourceName(e.dpt_source)
            : "none");
    if (e.dpt.empty()) continue;
    morvane_value::DatapointId id;
    FUZZ_CHECK(morvane_value::ParseDatapointId(e.dpt, &id) &&
                   morvane_value::DatapointIdText(id) == e.dpt,
               "type '%s' does not read back", e.dpt.c_str());
  }
}

}  // namespace morvane_fuzz

#endif  // MORVANE_FUZZ_FUZZ_MAP_CHECKS_H_
