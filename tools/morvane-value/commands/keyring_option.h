// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The --keyring FILE of log, monitor and read, with its
// --keyring-password-file FILE: the keys of KNX Data Secure.

#ifndef MORVANE_VALUE_COMMANDS_KEYRING_OPTION_H_
#define MORVANE_VALUE_COMMANDS_KEYRING_OPTION_H_

#include <optional>

#include "commands/invocation.h"
#include "projects/keyring.h"

namespace morvane_value {

// The keyring of --keyring, read and its password checked (LoadKeyring);
// none without --keyring. Throws UsageError for --keyring-password-file
// without --keyring, and what LoadKeyring throws.
std::optional<Keyring> LoadKeyringOption(const Invocation& invocation);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_KEYRING_OPTION_H_
