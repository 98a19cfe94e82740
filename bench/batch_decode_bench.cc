// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// morvane-value's batch decode (decode 9.001 - and --json) over a million
// lines of hex payloads, against a hand-written loop doing the same hex
// parse, decode and formatting into the same kind of buffer. Both read the
// whole input from memory and write every line to a sink.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench.h"
#include "cli/dispatch.h"

namespace morvane_bench {
namespace {

constexpr std::size_t kLines = 1000000;

// Positive 9.001 payloads, every one a value in range: "0C 1A\n".
const std::string& Input() {
  // Built once, on the first call, so both sides of a pair read the same text and the fixed seed
  // repeats it on each run.
  static const std::string input = [] {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < kLines; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Six bits keep the top two bits of the word clear, so the value is at most 2047 << 7 =
      // 262016 hundredths.
      const unsigned int high = (seed >> 16) & 0x3F;  // sign 0, exponent < 8
      const unsigned int low = (seed >> 8) & 0xFF;
      text += kHex[high >> 4];
      text += kHex[high & 15];
      text += ' ';
      text += kHex[low >> 4];
      text += kHex[low & 15];
      text += '\n';
    }
    return text;
  }();
  return input;
}

// Collects what is written, as standard output would take it.
class Sink : public std::streambuf {
 public:
  // A JSON line takes at most 97 bytes here, so a million of them fit without the string growing
  // during a run.
  Sink() { data.reserve(96 << 20); }
  std::string data;

 protected:
  // No put area is set, so without this override a block would go through overflow one character
  // at a time.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    data.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int overflow(int c) override {
    if (c != traits_type::eof()) data.push_back(static_cast<char>(c));
    return c;
  }
};

// The error stream is captured and dropped, and the result of the call is not looked at; a failed
// run shows only as different output in the Agree checks.
std::string RunTool(const std::string& input, bool json) {
  std::istringstream in(input);
  Sink sink;
  std::ostream out(&sink);
  std::ostringstream err;
  morvane_value::Streams streams{in, out, err};
  std::vector<std::string> arguments = {"decode", "9.001", "-"};
  if (json) arguments.insert(arguments.begin(), "--json");
  morvane_value::RunCommandLine(arguments, streams);
  // A member is not moved implicitly on return, so without std::move the whole output would be
  // copied.
  return std::move(sink.data);
}

// --- the hand-written loop ---------------------------------------------------

int Nibble(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The two-byte float in hundredths: 12-bit mantissa times 2^exponent.
long Hundredths(unsigned int word) {
  long mantissa = static_cast<long>(word & 0x07FF);
  if ((word & 0x8000) != 0) mantissa -= 2048;
  // 0x0C1A has mantissa 1050 and exponent 1, which gives 2100, or 21.00.
  return mantissa << ((word >> 11) & 0x0F);
}

// Integer arithmetic only: 2100 becomes "21.00" with min_decimals 2 and "21.0" with 1, while 1234
// keeps both decimals either way.
void AppendHundredths(long h, int min_decimals, std::string* out) {
  char buffer[24];
  char* p = buffer;
  // The sign goes out first because h / 100 loses it for small values: -50 / 100 is 0.
  if (h < 0) {
    *p++ = '-';
    h = -h;
  }
  p = std::to_chars(p, buffer + sizeof buffer, h / 100).ptr;
  const int cents = static_cast<int>(h % 100);
  *p++ = '.';
  *p++ = static_cast<char>('0' + cents / 10);
  if (min_decimals == 2 || cents % 10 != 0) {
    *p++ = static_cast<char>('0' + cents % 10);
  }
  out->append(buffer, p);
}

// Relies on the fixed layout of Input(): each line needs its digits at offsets 0, 1, 3 and 4,
// since they are read unchecked.
std::string RunPlain(const std::string& input, bool json) {
  Sink sink;
  std::ostream out(&sink);
  std::string buffer;
  buffer.reserve(1 << 17);
  const char* p = input.data();
  const char* end = p + input.size();
  unsigned long line = 0;
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (eol == nullptr) eol = end;
    ++line;
    const unsigned int high = Nibble(p[0]) * 16 + Nibble(p[1]);
    const unsigned int low = Nibble(p[3]) * 16 + Nibble(p[4]);
    const long h = Hundredths(high << 8 | low);
    if (json) {
      buffer += "{\"line\":";
      char digits[24];
      buffer.append(digits, std::to_chars(digits, digits + 24, line).ptr);
      buffer +=
          ",\"dpt\":\"9.001\",\"name\":\"temperature\",\"unit\":\"°C\","
          "\"value\":";
      AppendHundredths(h, 1, &buffer);
      buffer += ",\"bytes\":\"";
      buffer.append(p, 5);
      buffer += "\"}\n";
    } else {
      AppendHundredths(h, 2, &buffer);
      buffer += " °C\n";
    }
    // Flushing at 64 KiB, checked after each line, keeps the buffer within the 128 KiB reserved
    // above.
    if (buffer.size() >= (1 << 16)) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
    p = eol + 1;
  }
  // Writes the lines left since the last flush.
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  return std::move(sink.data);
}

template <bool kJson>
void BatchDecodeTool(benchmark::State& state) {
  // Fetched before the loop, so that generating the text is not timed.
  const std::string& input = Input();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunTool(input, kJson).size());
  }
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * kLines));
}

template <bool kJson>
void BatchDecodePlain(benchmark::State& state) {
  const std::string& input = Input();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunPlain(input, kJson).size());
  }
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * kLines));
}

}  // namespace

void RegisterToolBenchmarks() {
  const std::string sample = Input().substr(0, 6 * 2000);
  Agree("BatchDecodeText", RunTool(sample, false) == RunPlain(sample, false));
  Agree("BatchDecodeJson", RunTool(sample, true) == RunPlain(sample, true));
  RegisterPair("BatchDecodeText", BatchDecodeTool<false>,
               BatchDecodePlain<false>, 2.5);
  RegisterPair("BatchDecodeJson", BatchDecodeTool<true>, BatchDecodePlain<true>,
               2.5);
}

}  // namespace morvane_bench
