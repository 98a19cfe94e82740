// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: the search response reader of morvane-value's discover on
// hostile bytes. A response accepted has a right header, its name within
// the 30 bytes of the device information and free of NUL, no more service
// families than its bytes hold; the name, read as ISO 8859-1, is valid
// UTF-8 and escaped without a control character left; every name of a
// medium or family is text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "telegrams/knxnetip_discovery.h"
#include "text/charset.h"
#include "text/escape.h"

using morvane_value::KnxnetIpServer;
using morvane_value::KnxnetIpServiceFamily;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const unsigned char* bytes = data;
  KnxnetIpServer server;
  std::string error;
  if (!morvane_value::ParseKnxnetIpSearchResponse(bytes, size, &server,
                                                  &error)) {
    FUZZ_CHECK(!error.empty(), "a response refused without a reason");
    return 0;
  }
  FUZZ_CHECK(size >= 6 + 8 + 54 + 2 && bytes[0] == 6 && bytes[1] == 0x10 &&
                 bytes[2] == 0x02 && bytes[3] == 0x02 &&
                 (std::size_t{bytes[4]} << 8 | bytes[5]) == size,
             "a response accepted with a wrong header or too few bytes");
  FUZZ_CHECK(
      server.name.size() <= 30 && server.name.find('\0') == std::string::npos,
      "a name of %zu bytes or with a NUL", server.name.size());
  FUZZ_CHECK(2 * server.families.size() + 6 + 8 + 54 + 2 <= size,
             "%zu service families from %zu bytes", server.families.size(),
             size);
  const std::string name = morvane_value::KnxnetIpServerName(server);
  FUZZ_CHECK(morvane_value::FindInvalidUtf8(name) == std::string::npos,
             "a name that is no valid UTF-8");
  const std::string shown = morvane_value::EscapeForTerminal(name);
  for (const char c : shown) {
    const unsigned char b = static_cast<unsigned char>(c);
    FUZZ_CHECK(b >= 0x20 && b != 0x7F, "a control character 0x%02X shown", b);
  }
  FUZZ_CHECK(!morvane_value::KnxMediumName(server.medium).empty(),
             "a medium without a name");
  for (const KnxnetIpServiceFamily& family : server.families) {
    FUZZ_CHECK(!morvane_value::KnxnetIpFamilyName(family.id).empty(),
               "a service family without a name");
  }
  return 0;
}
