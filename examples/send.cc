// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// morvane-send: encodes a value as the payload of a KNX group telegram and
// prints its bytes in hexadecimal.
//
//   morvane-send TYPE VALUE...
//
//   boolean   true|false            unsigned8  0..255
//   float16   number (DPT 9)        float32    number (DPT 14)
//   time      HOUR MINUTES SECONDS [DAY 0..7]
//   string    TEXT (up to 14 characters kept)
// Example: `morvane-send float16 21` prints 0C 1A.

#include <morvane/binary_data.h>
#include <morvane/group_value.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "usage: morvane-send TYPE VALUE...\n"
    "  boolean true|false | unsigned8 N | float16 X | float32 X |\n"
    "  time HOUR MINUTES SECONDS [DAY] | string TEXT\n";

bool ParseLong(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0) return false;
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

bool ParseDouble(const char* text, double* out) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno != 0) return false;
  *out = value;
  return true;
}

// Sets value from the arguments; false when they do not fit the type.
bool Encode(const char* type, int count, char** args,
            Morvane::GroupValue* value) {
  if (std::strcmp(type, "boolean") == 0 && count == 1) {
    if (std::strcmp(args[0], "true") == 0) {
      value->SetAsBoolean(true);
    } else if (std::strcmp(args[0], "false") == 0) {
      value->SetAsBoolean(false);
    } else {
      return false;
    }
  } else if (std::strcmp(type, "unsigned8") == 0 && count == 1) {
    long n = 0;
    if (!ParseLong(args[0], 0, 255, &n)) return false;
    value->SetAsUnsigned8(static_cast<unsigned char>(n));
  } else if (std::strcmp(type, "float16") == 0 && count == 1) {
    double x = 0;
    if (!ParseDouble(args[0], &x)) return false;
    value->SetAsFloat16(x);
  } else if (std::strcmp(type, "float32") == 0 && count == 1) {
    double x = 0;
    if (!ParseDouble(args[0], &x)) return false;
    value->SetAsFloat32(static_cast<float>(x));
  } else if (std::strcmp(type, "time") == 0 && (count == 3 || count == 4)) {
    long hour = 0, minutes = 0, seconds = 0, day = 0;
    if (!ParseLong(args[0], 0, 23, &hour) ||
        !ParseLong(args[1], 0, 59, &minutes) ||
        !ParseLong(args[2], 0, 59, &seconds) ||
        (count == 4 && !ParseLong(args[3], 0, 7, &day))) {
      return false;
    }
    value->SetAsTimeOfDay(static_cast<int>(hour), static_cast<int>(minutes),
                          static_cast<int>(seconds),
                          static_cast<Morvane::GroupValue::DayOfWeek>(day));
  } else if (std::strcmp(type, "string") == 0 && count == 1) {
    value->SetAsString14(args[0]);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // An empty value takes the size of the setter called on it.
  Morvane::GroupValue value;
  if (!Encode(argv[1], argc - 2, argv + 2, &value)) {
    std::fprintf(stderr, "morvane-send: cannot encode the arguments as %s\n%s",
                 argv[1], kUsage);
    return 2;
  }
  const Morvane::BinaryData& payload = value.GetRawData();
  std::printf("%s\n", payload.ToString().c_str());
  return 0;
}
