// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The password of a protected ETS project: read from a file
// (--password-file) or the environment (MORVANE_PROJECT_PASSWORD), never
// from a command-line argument, and never printed. ETS 6 protects its
// project archive with AES and a password derived from the user's.

#ifndef MORVANE_VALUE_PROJECTS_PROJECT_PASSWORD_H_
#define MORVANE_VALUE_PROJECTS_PROJECT_PASSWORD_H_

#include <optional>
#include <string>

namespace morvane_value {

inline constexpr char kPasswordVariable[] = "MORVANE_PROJECT_PASSWORD";

// The first line of password_file when it is not empty, else the value of
// MORVANE_PROJECT_PASSWORD, else none. Throws DataError when the file
// cannot be read and for a password over kMaxPasswordBytes (read no further).
std::optional<std::string> ProjectPassword(const std::string& password_file);

// The zip password ETS 6 uses for a project protected with password (UTF-8):
// base64 of PBKDF2-HMAC-SHA256 over the password in UTF-16LE, salt
// "21.project.ets.knx.org", 65536 iterations, 32 bytes. Throws DataError
// for a password that is not UTF-8.
std::string Ets6ArchivePassword(const std::string& password);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_PROJECT_PASSWORD_H_
