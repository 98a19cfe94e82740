/* Copyright (c) libmorvaneapi developers.
 * SPDX-License-Identifier: MIT
 *
 * The least a reader of a text recording has to do, as the measure of
 * `morvane-value log` (bench/log_baselines.py): the file read in large
 * blocks straight from its descriptor, split into lines at each newline,
 * and the hex of each line parsed into bytes, pair by pair with at most one
 * space after each pair. knxd: the hex between "L_Busmon:" and the next
 * ':'; hex: the whole line. Prints the lines and a sum of the bytes, so
 * that no step can be left out.
 *
 *   log_lines_baseline knxd|hex FILE
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { kBlock = 1 << 20 };

static char buffer[kBlock];
static signed char digit[256];

static unsigned long long sum;
static unsigned long lines;

static void ParseHex(const char* p, const char* end) {
  unsigned char bytes[256];
  size_t n = 0;
  while (end - p >= 2 && n < sizeof bytes) {
    const int high = digit[(unsigned char)p[0]];
    const int low = digit[(unsigned char)p[1]];
    if ((high | low) < 0) break;
    bytes[n++] = (unsigned char)(high << 4 | low);
    p += 2;
    if (p != end && *p == ' ') ++p;
  }
  for (size_t i = 0; i < n; ++i) sum += bytes[i] * (i + 1);
}

static void Line(int knxd, const char* p, const char* end) {
  ++lines;
  if (knxd) {
    const char* mark = memchr(p, ':', (size_t)(end - p));
    if (mark == NULL) return;
    p = mark + 1;
    while (p != end && *p == ' ') ++p;
    const char* stop = memchr(p, ':', (size_t)(end - p));
    if (stop != NULL) end = stop;
    while (end != p && end[-1] == ' ') --end;
  }
  ParseHex(p, end);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: log_lines_baseline knxd|hex FILE\n");
    return 2;
  }
  const int knxd = strcmp(argv[1], "knxd") == 0;
  const int fd = open(argv[2], O_RDONLY);
  if (fd < 0) {
    perror(argv[2]);
    return 1;
  }
  for (int c = 0; c < 256; ++c) {
    digit[c] = c >= '0' && c <= '9'   ? (signed char)(c - '0')
               : c >= 'a' && c <= 'f' ? (signed char)(c - 'a' + 10)
               : c >= 'A' && c <= 'F' ? (signed char)(c - 'A' + 10)
                                      : -1;
  }
  size_t held = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer + held, sizeof buffer - held);
    if (n < 0) {
      perror("read");
      return 1;
    }
    if (n == 0) break;
    const char* p = buffer;
    const char* const end = buffer + held + (size_t)n;
    for (const char* newline; (newline = memchr(p, '\n', (size_t)(end - p)));
         p = newline + 1) {
      Line(knxd, p, newline);
    }
    held = (size_t)(end - p);
    if (held == sizeof buffer) held = 0; /* a line longer than the block */
    memmove(buffer, p, held);
  }
  if (held != 0) Line(knxd, buffer, buffer + held);
  close(fd);
  printf("%lu lines, sum %llu\n", lines, sum);
  return 0;
}
