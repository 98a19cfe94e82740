// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// An XML member of a zip archive parsed as it is read (nothing extracted,
// the member's size capped by ZipArchive), and the lookup of members by
// name as ETS writes them.

#ifndef MORVANE_VALUE_PROJECTS_ARCHIVE_XML_H_
#define MORVANE_VALUE_PROJECTS_ARCHIVE_XML_H_

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "projects/zip_archive.h"
#include "xml/xml_stream.h"

namespace morvane_value {

// Feeds member to handler, expat given pieces that end where markup
// starts, so that each byte is scanned once however long a tag is. Throws
// DataError naming the archive and the member for malformed XML, for
// markup (a tag with its attributes, a comment, a CDATA section) over
// kMaxMarkupBytes and the handler's own DataErrors, and those of
// ZipArchive::Read.
void ParseMember(const ZipArchive& archive, const std::string& member,
                 XmlHandler& handler);

// Whether text ends with tail, compared ignoring the case of ASCII letters
// (tail in lower case).
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail);

// The first of names that is folder + file, file compared ignoring case
// (ETS 4 writes Project.xml).
std::optional<std::string> FindMember(const std::set<std::string>& names,
                                      const std::string& folder,
                                      std::string_view file);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_ARCHIVE_XML_H_
