/* Copyright (c) libmorvaneapi developers.
 * SPDX-License-Identifier: MIT
 *
 * The baseline of `morvane-value write URL -` (bench/write_rates.py): the
 * least a sender of many group writes to knxd does, through knxd's own
 * client library. One connection, a write-only group socket, then COUNT
 * group writes of 00 80 01 (the bytes of `knxtool groupwrite URL A/B/C
 * 01`) to A/B/C, each handed to EIBSendGroup.
 *
 *   write_sender_baseline URL A/B/C COUNT
 */

#include <eibclient.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  unsigned main_group = 0, middle = 0, sub = 0;
  char end = 0;
  if (argc != 4 ||
      sscanf(argv[2], "%u/%u/%u%c", &main_group, &middle, &sub, &end) != 3 ||
      main_group > 31 || middle > 7 || sub > 255) {
    fprintf(stderr, "usage: write_sender_baseline URL A/B/C COUNT\n");
    return 2;
  }
  const long count = strtol(argv[3], NULL, 10);
  const eibaddr_t group = (eibaddr_t)(main_group << 11 | middle << 8 | sub);
  EIBConnection* knxd = EIBSocketURL(argv[1]);
  if (knxd == NULL) {
    fprintf(stderr, "write_sender_baseline: cannot connect to %s\n", argv[1]);
    return 1;
  }
  if (EIBOpen_GroupSocket(knxd, 1) == -1) {
    fprintf(stderr, "write_sender_baseline: no group socket\n");
    return 1;
  }
  const uint8_t apdu[3] = {0x00, 0x80, 0x01};
  for (long i = 0; i < count; ++i) {
    if (EIBSendGroup(knxd, group, sizeof apdu, apdu) == -1) {
      fprintf(stderr, "write_sender_baseline: knxd did not take write %ld\n",
              i);
      return 1;
    }
  }
  EIBClose(knxd);
  return 0;
}
