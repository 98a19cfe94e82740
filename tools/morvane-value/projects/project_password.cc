// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading the project password, and the ETS 6 key derivation on OpenSSL's
// libcrypto.

#include "projects/project_password.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "projects/limits.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

// UTF-8 to UTF-16LE bytes; false for malformed UTF-8.
bool Utf16Le(const std::string& utf8, std::string& out) {
  // Obtains the project password and turns it into the form an AES-protected project archive
  // needs. ProjectPassword takes it from the file or the environment, and Ets6ArchivePassword
  // converts it with Utf16Le, derives a key from that and returns the key as base64 text. The
  // second step is for AES archives alone; for other encryption the caller uses the password
  // unchanged.
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    unsigned long code = 0;
    std::size_t length = 0;
    if (b < 0x80) {
      code = b, length = 1;
    } else if ((b & 0xE0) == 0xC0) {
      code = b & 0x1F, length = 2;
    } else if ((b & 0xF0) == 0xE0) {
      code = b & 0x0F, length = 3;
    } else if ((b & 0xF8) == 0xF0) {
      code = b & 0x07, length = 4;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused here, before the loop reads its further
    // bytes.
    if (i + length > utf8.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = code << 6 | (c & 0x3F);
    }
    i += length;
    // Surrogate values are not characters of their own, and above 0x10FFFF UTF-16 has no form for
    // them.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    // The low byte goes first whatever the byte order of the machine: U+00E9 becomes E9 00.
    auto unit = [&out](unsigned long u) {
      out += static_cast<char>(u & 0xFF);
      out += static_cast<char>(u >> 8);
    };
    if (code >= 0x10000) {
      // Beyond 16 bits the character is split into two surrogates of 10 bits each: U+1F600 leaves
      // 0xF600, which gives 0xD83D and 0xDE00.
      code -= 0x10000;
      unit(0xD800 | (code >> 10));
      unit(0xDC00 | (code & 0x3FF));
    } else {
      unit(code);
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> ProjectPassword(const std::string& password_file) {
  const auto too_long = [](const std::string& where) {
    return DataError("the password " + where + " is longer than " +
                     SizeText(kMaxPasswordBytes) + ", the most accepted");
  };
  // A named file settles the matter: even when its first line is empty, that empty password is
  // returned and the environment is not asked.
  if (!password_file.empty()) {
    std::ifstream file(password_file, std::ios::binary);
    if (!file) {
      throw DataError("cannot read the password file " +
                      EscapeForTerminal(password_file) + SystemCause(errno));
    }
    // The first line, read no further than a password may reach (and its
    // CR).
    std::string line;
    char c;
    while (file.get(c) && c != '\n') {
      // One byte over the limit is let in for a CR, so 1024 bytes and CR LF are accepted. If the
      // extra byte turns out not to be a CR, the check after the loop refuses the line.
      if (line.size() == kMaxPasswordBytes + 1) {
        throw too_long("in " + EscapeForTerminal(password_file));
      }
      line.push_back(c);
    }
    // Reaching the end of the file without a line break is no error; only a failed read sets
    // bad().
    if (file.bad()) {
      throw DataError("cannot read the password file " +
                      EscapeForTerminal(password_file) + SystemCause(errno));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxPasswordBytes) {
      throw too_long("in " + EscapeForTerminal(password_file));
    }
    return line;
  }
  if (const char* value = std::getenv(kPasswordVariable)) {
    std::string password(value);
    if (password.size() > kMaxPasswordBytes) {
      throw too_long(std::string("in ") + kPasswordVariable);
    }
    return password;
  }
  return std::nullopt;
}

std::string Ets6ArchivePassword(const std::string& password) {
  std::string utf16;
  if (!Utf16Le(password, utf16)) {
    throw DataError("the project password is not UTF-8 text");
  }
  static const char kSalt[] = "21.project.ets.knx.org";
  unsigned char key[32];
  // The salt goes in without its closing zero byte, hence sizeof kSalt - 1. A password within the
  // limit of ProjectPassword gives at most 2048 bytes of UTF-16, which fits the int.
  if (PKCS5_PBKDF2_HMAC(utf16.data(), static_cast<int>(utf16.size()),
                        reinterpret_cast<const unsigned char*>(kSalt),
                        sizeof kSalt - 1, 65536, EVP_sha256(), sizeof key,
                        key) != 1) {
    throw DataError("cannot derive the project key (libcrypto failed)");
  }
  // 32 bytes encode to 44 characters, and EVP_EncodeBlock adds a zero byte that the returned
  // length leaves out, so 45 of the 48 are used.
  unsigned char base64[48];
  const int length = EVP_EncodeBlock(base64, key, sizeof key);
  return std::string(reinterpret_cast<const char*>(base64),
                     static_cast<std::size_t>(length));
}

}  // namespace morvane_value
