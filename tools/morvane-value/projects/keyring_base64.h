// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Base64 as keyrings write their keys and signatures: the standard
// alphabet, padded with = to whole groups of four characters, nothing else
// in between.

#ifndef MORVANE_VALUE_PROJECTS_KEYRING_BASE64_H_
#define MORVANE_VALUE_PROJECTS_KEYRING_BASE64_H_

#include <string>
#include <string_view>
#include <vector>

namespace morvane_value {

// Replaces bytes with what text decodes to. Returns "" when it does, else
// why not: "not Base64 ('%' is no Base64 character)", "cut-short Base64
// (22 characters)", "malformed Base64 padding".
std::string DecodeBase64(std::string_view text,
                         std::vector<unsigned char>* bytes);

// The Base64 of size bytes at data, padded.
std::string EncodeBase64(const unsigned char* data, std::size_t size);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_KEYRING_BASE64_H_
