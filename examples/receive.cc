// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// morvane-receive: decodes the payload of a received KNX group telegram.
//
//   morvane-receive TYPE BYTE...
//
// BYTE is one payload byte in hexadecimal ("0C"). TYPE is one of
//   boolean   DPT 1       unsigned8  DPT 5
//   float16   DPT 9       float32    DPT 14
//   time      DPT 10.001  string     DPT 16
// Example: `morvane-receive float16 0C 1A` prints 21.00.

#include <morvane/binary_data.h>
#include <morvane/group_value.h>
#include <morvane/group_value_exception.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char kUsage[] =
    "usage: morvane-receive TYPE BYTE...\n"
    "TYPE: boolean unsigned8 float16 float32 time string\n";

// Parses one or two hexadecimal digits.
bool ParseByte(const char* text, unsigned char* byte) {
  const size_t length = std::strlen(text);
  if (length == 0 || length > 2) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 16);
  if (*end != '\0' || text[0] == '+' || text[0] == '-') return false;
  *byte = static_cast<unsigned char>(value);
  return true;
}

// Prints the value; false for an unknown type.
bool Print(const char* type, const Morvane::GroupValue& value) {
  if (std::strcmp(type, "boolean") == 0) {
    std::printf("%s\n", value.GetAsBoolean() ? "true" : "false");
  } else if (std::strcmp(type, "unsigned8") == 0) {
    std::printf("%u\n", static_cast<unsigned>(value.GetAsUnsigned8()));
  } else if (std::strcmp(type, "float16") == 0) {
    std::printf("%.2f\n", value.GetAsFloat16());
  } else if (std::strcmp(type, "float32") == 0) {
    std::printf("%g\n", static_cast<double>(value.GetAsFloat32()));
  } else if (std::strcmp(type, "time") == 0) {
    int hour = 0, minutes = 0, seconds = 0;
    Morvane::GroupValue::DayOfWeek day = Morvane::GroupValue::NoDay;
    value.GetAsTimeOfDay(&hour, &minutes, &seconds, &day);
    std::printf("%02d:%02d:%02d day %d\n", hour, minutes, seconds,
                static_cast<int>(day));
  } else if (std::strcmp(type, "string") == 0) {
    std::printf("%s\n", value.GetAsString14().c_str());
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
  std::vector<unsigned char> payload;
  for (int i = 2; i < argc; ++i) {
    unsigned char byte = 0;
    if (!ParseByte(argv[i], &byte)) {
      std::fprintf(stderr, "morvane-receive: not a hexadecimal byte: '%s'\n",
                   argv[i]);
      return 2;
    }
    payload.push_back(byte);
  }

  // The defined size follows from the byte count: 8 bits per byte, or 0
  // (any size) for a payload of one byte or less.
  const Morvane::GroupValue value{Morvane::BinaryData(payload)};
  try {
    if (!Print(argv[1], value)) {
      std::fprintf(stderr, "morvane-receive: unknown type '%s'\n%s", argv[1],
                   kUsage);
      return 2;
    }
  } catch (const Morvane::GroupValueException& e) {
    std::fprintf(stderr, "morvane-receive: %u-bit payload is no %s: %s\n",
                 value.GetDefinedSize(), argv[1], e.what());
    return 1;
  }
  return 0;
}
