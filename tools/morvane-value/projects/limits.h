// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The most the readers of projects, maps and password files accept, each
// stated once here and named by the message that refuses more. They keep
// time and memory in proportion to the input whatever a file holds, and
// lie far above what ETS writes.

#ifndef MORVANE_VALUE_PROJECTS_LIMITS_H_
#define MORVANE_VALUE_PROJECTS_LIMITS_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvane_value {

// The uncompressed bytes of one member of a project archive.
inline constexpr std::uint64_t kMaxMemberBytes = std::uint64_t{256} << 20;

// One piece of markup in a project member: a tag with all its attributes,
// a comment, a CDATA section or a processing instruction. It bounds every
// attribute value, Names and Links included.
inline constexpr std::size_t kMaxMarkupBytes = std::size_t{16} << 20;

// The group addresses of one project (the addresses there are).
inline constexpr std::size_t kMaxProjectGroupAddresses = 65536;

// The group addresses one communication object links to (Links, or its
// Send and Receive elements), and the links of a whole project.
inline constexpr std::size_t kMaxLinksPerObject = 65536;
inline constexpr std::size_t kMaxProjectLinks = std::size_t{4} << 20;

// The lines of a CSV map, and the bytes of one of its records (a line, or
// the lines that a quoted field with line breaks joins).
inline constexpr unsigned long kMaxMapLines = 1UL << 20;
inline constexpr std::size_t kMaxMapRecordBytes = std::size_t{64} << 10;

// The bytes of a project password (from its file or the environment).
inline constexpr std::size_t kMaxPasswordBytes = 1024;

// n bytes as "16 MiB", "64 KiB" or "1000 bytes", for messages.
inline std::string SizeText(std::uint64_t n) {
  if (n >= (1u << 20) && n % (1u << 20) == 0)
    return std::to_string(n >> 20) + " MiB";
  if (n >= (1u << 10) && n % (1u << 10) == 0)
    return std::to_string(n >> 10) + " KiB";
  return std::to_string(n) + " bytes";
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_LIMITS_H_
