// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The program of the consumer projects beside this file: it decodes the
// payload 0C 1A as a two-byte float and encodes 21 back, through the
// library however the project found it. Prints "21.00 0C 1A".

#include <morvane/binary_data.h>
#include <morvane/group_value.h>

#include <cstdio>

int main() {
  const unsigned char payload[] = {0x0C, 0x1A};
  const Morvane::GroupValue received{Morvane::BinaryData(payload, 2)};
  Morvane::GroupValue sent;
  sent.SetAsFloat16(21.0);
  std::printf("%.2f %s\n", received.GetAsFloat16(),
              sent.GetRawData().ToString().c_str());
  return 0;
}
