// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading the keyring password, a bounded number of bytes.

#include "projects/keyring_password.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "projects/keyring.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

// Gets the password from the named file or, when no name is given, from the environment; a file
// that cannot be read is an error and does not fall back to the variable. FileClose lets the
// unique_ptr close the file on every way out, the throwing ones included.
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> KeyringPassword(const std::string& password_file) {
  if (password_file.empty()) {
    if (const char* value = std::getenv(kKeyringPasswordVariable)) {
      return std::string(value);
    }
    return std::nullopt;
  }
  const std::string label = EscapeForTerminal(password_file);
  const std::unique_ptr<std::FILE, FileClose> file(
      std::fopen(password_file.c_str(), "rb"));
  if (!file) {
    throw DataError("cannot read the keyring password file " + label +
                    SystemCause(errno));
  }
  // One byte more than a password may have, to tell a longer line.
  std::string bytes(kMaxKeyringPassword + 1, '\0');
  const std::size_t got = std::fread(&bytes[0], 1, bytes.size(), file.get());
  if (std::ferror(file.get())) {
    throw DataError("cannot read the keyring password file " + label +
                    SystemCause(errno));
  }
  bytes.resize(got);
  const std::size_t end = bytes.find('\n');
  // Without a line end in 4097 bytes the line is too long. A file of exactly 4096 bytes and no
  // line end passes, since got is then not above the limit.
  if (end == std::string::npos && got > kMaxKeyringPassword) {
    throw DataError("the first line of the keyring password file " + label +
                    " is longer than " + std::to_string(kMaxKeyringPassword) +
                    " bytes");
  }
  // When no line end was found, end is npos and substr takes all that was read. An empty first
  // line gives an empty password, not nullopt.
  std::string password = bytes.substr(0, end);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  std::fill(bytes.begin(), bytes.end(), '\0');
  return password;
}

}  // namespace morvane_value
