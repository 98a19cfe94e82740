// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The password of a keyring: the first line of a file
// (--keyring-password-file) or the environment variable
// MORVANE_KEYRING_PASSWORD, never a command-line argument, never printed.

#ifndef MORVANE_VALUE_PROJECTS_KEYRING_PASSWORD_H_
#define MORVANE_VALUE_PROJECTS_KEYRING_PASSWORD_H_

#include <cstddef>
#include <optional>
#include <string>

namespace morvane_value {

// The longest first line a password file may have.
inline constexpr std::size_t kMaxKeyringPassword = 4096;

// The first line of password_file, without its line end, when the name
// is not empty (at most kMaxKeyringPassword bytes are looked at); else
// the value of MORVANE_KEYRING_PASSWORD; else none. Throws DataError
// naming the file when it cannot be read or its first line is longer.
std::optional<std::string> KeyringPassword(const std::string& password_file);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_KEYRING_PASSWORD_H_
