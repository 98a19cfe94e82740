// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The main program of a replay build of a fuzz target: runs the target's
// LLVMFuzzerTestOneInput once on each file named on the command line, and
// on every file below each directory named there, in name order. A failed
// check inside the target aborts the program; a name that cannot be read is
// reported and makes the exit status non-zero.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);

namespace {

namespace fs = std::filesystem;

bool RunFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "replay: cannot open %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return false;
  }
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                         bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s FILE_OR_DIRECTORY...\n"
                 "Runs the fuzz target once on each input file.\n",
                 argv[0]);
    return 2;
  }
  bool ok = true;
  std::size_t inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path name(argv[i]);
    std::error_code error;
    if (fs::is_directory(name, error)) {
      std::vector<fs::path> files;
      for (fs::recursive_directory_iterator it(name, error), end;
           !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path());
      }
      if (error) {
        std::fprintf(stderr, "replay: cannot list %s: %s\n", argv[i],
                     error.message().c_str());
        ok = false;
        continue;
      }
      if (files.empty()) {
        std::fprintf(stderr, "replay: no inputs in %s\n", argv[i]);
        ok = false;
      }
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        ok = RunFile(file) && ok;
        ++inputs;
      }
    } else if (fs::is_regular_file(name, error)) {
      ok = RunFile(name) && ok;
      ++inputs;
    } else {
      std::fprintf(stderr, "replay: no such file or directory: %s\n", argv[i]);
      ok = false;
    }
  }
  std::printf("replayed %zu inputs%s\n", inputs, ok ? "" : " (with errors)");
  return ok ? 0 : 1;
}
