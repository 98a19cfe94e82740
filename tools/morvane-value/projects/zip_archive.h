// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A zip archive read in memory with libzip: from a file or from bytes (an
// archive inside an archive), members read in chunks and never written to
// disk, each capped in its uncompressed size so that a zip bomb is refused.

#ifndef MORVANE_VALUE_PROJECTS_ZIP_ARCHIVE_H_
#define MORVANE_VALUE_PROJECTS_ZIP_ARCHIVE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "projects/limits.h"

struct zip;

namespace morvane_value {

class ZipArchive {
 public:
  // The most bytes one member may hold uncompressed.
  static constexpr std::uint64_t kMemberCap = kMaxMemberBytes;

  // label names the archive in messages. Throws DataError when the file
  // cannot be read ("cannot read ..."), is no regular file, and when it is
  // no zip archive, cut short or damaged (two members of one name among
  // them).
  static ZipArchive OpenFile(const std::string& path);
  static ZipArchive OpenBytes(std::vector<unsigned char> bytes,
                              const std::string& label);

  ZipArchive(ZipArchive&& other) noexcept;
  ZipArchive& operator=(ZipArchive&&) = delete;
  ~ZipArchive();

  // The names of every member, in archive order.
  std::vector<std::string> Names() const;

  // Whether member is encrypted, and with AES.
  bool IsEncrypted(const std::string& member) const;
  bool IsAes(const std::string& member) const;

  // The password for the encrypted members.
  void SetPassword(const std::string& password);

  // Hands the uncompressed bytes of member to sink in chunks. Throws
  // DataError for a missing member, a wrong or missing password, a member
  // over kMemberCap or a damaged one; exceptions of sink pass through. A
  // DataError of sink on a member of traditional encryption waits until the
  // member's CRC is checked: a wrong password passing its one-byte check
  // shows as garbage that sink refuses, and is reported as wrong.
  void Read(const std::string& member,
            const std::function<void(const char*, std::size_t)>& sink) const;

  std::vector<unsigned char> ReadAll(const std::string& member) const;

  const std::string& Label() const { return _label; }

 private:
  ZipArchive(zip* archive, std::vector<unsigned char> bytes, std::string label);

  zip* _archive;
  std::vector<unsigned char> _bytes;  // the data of OpenBytes, kept alive
  std::string _label;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_ZIP_ARCHIVE_H_
