// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// --keyring and --keyring-password-file together.

#include "commands/keyring_option.h"

#include "text/errors.h"

namespace morvane_value {

std::optional<Keyring> LoadKeyringOption(const Invocation& invocation) {
  if (invocation.keyring.empty()) {
    if (!invocation.keyring_password_file.empty()) {
      throw UsageError("--keyring-password-file needs --keyring FILE");
    }
    return std::nullopt;
  }
  return LoadKeyring(invocation.keyring, invocation.keyring_password_file);
}

}  // namespace morvane_value
