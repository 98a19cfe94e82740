// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Parsing archive members as XML, and finding them by name.

#include "projects/archive_xml.h"

#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {

void ParseMember(const ZipArchive& archive, const std::string& member,
                 XmlHandler& handler) {
  const std::string label = archive.Label() + ": " + EscapeForTerminal(member);
  XmlStream stream(handler);
  auto feed = [&](const char* data, std::size_t size, bool last) {
    try {
      stream.Feed(data, size, last);
    } catch (const DataError& e) {
      throw DataError(label + " " + e.what());
    }
  };
  archive.Read(member, [&](const char* data, std::size_t size) {
    feed(data, size, false);
  });
  feed(nullptr, 0, true);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char a = text[text.size() - tail.size() + i];
    if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != tail[i]) return false;
  }
  return true;
}

std::optional<std::string> FindMember(const std::set<std::string>& names,
                                      const std::string& folder,
                                      std::string_view file) {
  for (const std::string& name : names) {
    if (name.size() == folder.size() + file.size() &&
        name.compare(0, folder.size(), folder) == 0 &&
        EndsWithIgnoringCase(name, file)) {
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace morvane_value
