/* Copyright (c) libmorvaneapi developers.
 * SPDX-License-Identifier: MIT
 *
 * expat alone over an ETS group monitor export, as the measure of
 * `morvane-value log` of ETS XML (bench/log_baselines.py): the file read
 * in blocks of 256 KiB straight into expat's buffer, a start handler that
 * counts the Telegram elements and finds their RawData attribute. Prints
 * the count and a sum of the RawData lengths, so that nothing is left out.
 *
 *   log_expat_baseline FILE
 */
#include <expat.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { kBlock = 256 * 1024 };

static unsigned long telegrams;
static unsigned long long sum;

static void XMLCALL Start(void* data, const XML_Char* name,
                          const XML_Char** attributes) {
  (void)data;
  if (strcmp(name, "Telegram") != 0) return;
  ++telegrams;
  for (; attributes[0] != NULL; attributes += 2) {
    if (strcmp(attributes[0], "RawData") == 0) sum += strlen(attributes[1]);
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: log_expat_baseline FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) {
    perror(argv[1]);
    return 1;
  }
  XML_Parser parser = XML_ParserCreate(NULL);
  XML_SetStartElementHandler(parser, Start);
  for (;;) {
    void* buffer = XML_GetBuffer(parser, kBlock);
    if (buffer == NULL) return 1;
    const ssize_t n = read(fd, buffer, kBlock);
    if (n < 0) {
      perror("read");
      return 1;
    }
    if (XML_ParseBuffer(parser, (int)n, n == 0) != XML_STATUS_OK) {
      fprintf(stderr, "line %lu: %s\n",
              (unsigned long)XML_GetCurrentLineNumber(parser),
              XML_ErrorString(XML_GetErrorCode(parser)));
      return 1;
    }
    if (n == 0) break;
  }
  XML_ParserFree(parser);
  close(fd);
  printf("%lu telegrams, sum %llu\n", telegrams, sum);
  return 0;
}
