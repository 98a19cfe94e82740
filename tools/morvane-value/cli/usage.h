// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The texts of --help and --version.

#ifndef MORVANE_VALUE_CLI_USAGE_H_
#define MORVANE_VALUE_CLI_USAGE_H_

namespace morvane_value {

extern const char kHelpText[];

// "morvane-value 1.0.0", the project's version.
extern const char kVersionText[];

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_USAGE_H_
