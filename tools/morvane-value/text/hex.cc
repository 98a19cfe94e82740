// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Hexadecimal payloads in and out.

#include "text/hex.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/charset.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ':'; }

// The value of every hex digit, -1 for any other byte.
struct HexDigits {
  signed char value[256];
  constexpr HexDigits() : value() {
    for (int c = 0; c < 256; ++c) {
      value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                 : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                 : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                                        : static_cast<signed char>(-1);
    }
  }
};
constexpr HexDigits kHexDigits;

int HexDigitValue(char c) {
  return kHexDigits.value[static_cast<unsigned char>(c)];
}

// The byte of every pair of characters, keyed by the first in the low and
// the second in the high byte; 0x100 or more for a pair that is not two
// hex digits. One lookup per byte in place of two and a shift.
struct HexPairs {
  std::uint16_t value[65536];
  constexpr HexPairs() : value() {
    for (int i = 0; i < 65536; ++i) {
      const int high = kHexDigits.value[i & 0xFF];
      const int low = kHexDigits.value[i >> 8];
      value[i] = static_cast<std::uint16_t>((high | low) < 0 ? 0x100
                                                             : high << 4 | low);
    }
  }
};
constexpr HexPairs kHexPairs;

// The pair at p: its byte, or 0x100 or more.
unsigned int HexPairValue(const char* p) {
  return kHexPairs
      .value[static_cast<unsigned char>(p[0]) |
             static_cast<unsigned int>(static_cast<unsigned char>(p[1])) << 8];
}

#if defined(__SSE2__)
// Sixteen hex digits at p, without separators, as eight bytes in the low
// half of *bytes; false for any character that is no hex digit.
[[gnu::always_inline]] inline bool SixteenDigits(const char* p,
                                                 __m128i* bytes) {
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // '0'..'9' to 0..9; 'A'..'F' and 'a'..'f' to 0..5 (case folded by bit
  // 5). Each in range where the unsigned minimum with its top is itself.
  const __m128i digit = _mm_sub_epi8(text, _mm_set1_epi8('0'));
  const __m128i letter =
      _mm_sub_epi8(_mm_or_si128(text, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i is_digit =
      _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
  const __m128i is_letter =
      _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
  if (_mm_movemask_epi8(_mm_or_si128(is_digit, is_letter)) != 0xFFFF) {
    return false;
  }
  const __m128i nibble = _mm_or_si128(
      _mm_and_si128(is_digit, digit),
      _mm_and_si128(is_letter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
  // Each pair is a 16-bit lane, its first digit in the low byte.
  const __m128i pairs = _mm_or_si128(
      _mm_slli_epi16(_mm_and_si128(nibble, _mm_set1_epi16(0x00FF)), 4),
      _mm_srli_epi16(nibble, 8));
  *bytes = _mm_packus_epi16(pairs, pairs);
  return true;
}
#endif

// Sixteen hex digits at p, without separators, as eight bytes at out;
// false for any character that is no hex digit (out then unspecified).
// With SSE2 (every x86-64) all sixteen at once; elsewhere false, and the
// pairs are read one lookup at a time.
bool ReadSixteenDigits(const char* p, unsigned char* out) {
#if defined(__SSE2__)
  __m128i bytes;
  if (!SixteenDigits(p, &bytes)) return false;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
  return true;
#else
  (void)p;
  (void)out;
  return false;
#endif
}

// 18 to 32 hex digits without separators, as a frame's are, as 9 to 16
// bytes at out, which has room for 16: two reads of sixteen, the second
// ending at the end, and one store of all the bytes. A frame's reader
// loads them right away, in words that a store of its own each would
// only partly hold (such a load waits until the stores reach the cache).
// False without SSE2, or for any character that is no hex digit.
[[gnu::always_inline]] inline bool ReadFrameDigits(const char* p,
                                                   std::size_t digits,
                                                   unsigned char* out) {
#if defined(__SSE2__)
  __m128i first, last;
  if (!SixteenDigits(p, &first) || !SixteenDigits(p + digits - 16, &last)) {
    return false;
  }
  // The last eight bytes end at byte digits / 2: shifted down to the
  // bytes after the first eight, they are the high half.
  const __m128i shared = _mm_cvtsi32_si128(static_cast<int>(128 - 4 * digits));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_unpacklo_epi64(first, _mm_srl_epi64(last, shared)));
  return true;
#else
  (void)p;
  (void)digits;
  (void)out;
  return false;
#endif
}

// Appends the bytes of one group of digits (separators already split off).
void AppendGroup(std::string_view group, std::vector<unsigned char>* bytes) {
  std::string_view digits = group;
  if (digits.size() >= 2 && digits[0] == '0' &&
      (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
  }
  if (digits.empty()) {
    throw DataError("malformed hex: " + QuoteForTerminal(group) +
                    " has no digits");
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const int high = HexDigitValue(digits[i]);
    const int low = HexDigitValue(digits[i + 1]);
    if (high < 0 || low < 0) break;
    bytes->push_back(static_cast<unsigned char>(high * 16 + low));
  }
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (HexDigitValue(digits[i]) < 0) {
      // The whole character, a UTF-8 sequence included.
      char32_t code = 0;
      const std::size_t length =
          std::max<std::size_t>(1, DecodeUtf8(digits.substr(i), &code));
      throw DataError(
          "malformed hex: " + QuoteForTerminal(digits.substr(i, length)) +
          " is not a hex digit");
    }
  }
  if (digits.size() % 2 != 0) {
    throw DataError("malformed hex: " + QuoteForTerminal(group) +
                    " has an odd number of digits");
  }
}

// Reads pairs of digits from p on, each followed by at most one separator
// (Separator: ' ', '\t' and perhaps ':'), into out; stops before the first
// that is not. Returns where it stopped; *end: after the last byte.
template <bool (*Separator)(char)>
[[gnu::always_inline]] inline const char* ReadPairs(const char* p,
                                                    const char* const stop,
                                                    unsigned char* const first,
                                                    unsigned char** end) {
  unsigned char* out = first;
  // First at the stride of the first pair, with ("BC 11 00") or without
  // ("BC1100") a separator after each: no step depends on the byte before.
  // Where the stride changes, the loop after it goes on from there.
  if (stop - p >= 3 && Separator(p[2])) {
    // Four pairs and their separators at a time, as below.
    while (stop - p >= 12 && Separator(p[2]) && Separator(p[5]) &&
           Separator(p[8]) && Separator(p[11])) {
      unsigned int b[4];
      for (int i = 0; i < 4; ++i) b[i] = HexPairValue(p + 3 * i);
      if ((b[0] | b[1] | b[2] | b[3]) > 0xFF) break;
      for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(b[i]);
      out += 4;
      p += 12;
    }
    while (stop - p >= 3 && Separator(p[2])) {
      const unsigned int b = HexPairValue(p);
      if (b > 0xFF) break;
      *out++ = static_cast<unsigned char>(b);
      p += 3;
    }
  } else {
    // Sixteen digits at a time where the machine reads them at once, then
    // four pairs at a time, each looked up independently.
    while (stop - p >= 16 && ReadSixteenDigits(p, out)) {
      out += 8;
      p += 16;
    }
    while (stop - p >= 8) {
      unsigned int b[4];
      for (int i = 0; i < 4; ++i) b[i] = HexPairValue(p + 2 * i);
      if ((b[0] | b[1] | b[2] | b[3]) > 0xFF) break;
      for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(b[i]);
      out += 4;
      p += 8;
    }
    while (stop - p >= 2) {
      const unsigned int b = HexPairValue(p);
      if (b > 0xFF) break;
      *out++ = static_cast<unsigned char>(b);
      p += 2;
    }
    if (out != first && p != stop && Separator(*p)) ++p;
  }
  while (stop - p >= 2) {
    const unsigned int b = HexPairValue(p);
    if (b > 0xFF) break;
    *out++ = static_cast<unsigned char>(b);
    p += 2;
    if (p != stop && Separator(*p)) ++p;
  }
  *end = out;
  return p;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::size_t ParseHexPairs(std::string_view text, unsigned char* out,
                          std::size_t capacity) {
  // Pairs of digits, each followed by at most one separator ("0C1A", "0C
  // 1A"), written straight to out: ReadPairs writes at most a byte per two
  // characters. What it reads, ParseHexPayload's groups read the same.
  // Every recording's hex and decode's usual payloads take it; without it
  // log reads knxd text about 1.5 times as slowly (bench/recording_bench.cc,
  // ParseHex* and Read*).
  // A frame's digits without separators first, as a line of frame hex is.
  const std::size_t size = text.size();
  if (size > 16 && size <= 32 && size % 2 == 0 && capacity >= 16 &&
      ReadFrameDigits(text.data(), size, out)) {
    return size / 2;
  }
  if (text.empty() || size / 2 > capacity || HexDigitValue(text[0]) < 0) {
    return 0;
  }
  unsigned char* end = out;
  const char* const stop = text.data() + size;
  if (ReadPairs<IsSeparator>(text.data(), stop, out, &end) != stop) return 0;
  return static_cast<std::size_t>(end - out);
}

bool ParseHexPairs(std::string_view text, std::vector<unsigned char>* bytes) {
  bytes->resize(text.size() / 2 + 1);
  const std::size_t n = ParseHexPairs(text, bytes->data(), bytes->size());
  bytes->resize(n);
  return n != 0;
}

std::size_t ReadHexPairs(std::string_view text, unsigned char* out,
                         std::size_t capacity, std::size_t* size) {
  if (text.empty() || text.size() / 2 > capacity ||
      HexDigitValue(text[0]) < 0) {
    return 0;
  }
  unsigned char* end = out;
  const char* p =
      ReadPairs<IsBlank>(text.data(), text.data() + text.size(), out, &end);
  *size = static_cast<std::size_t>(end - out);
  return *size == 0 ? 0 : static_cast<std::size_t>(p - text.data());
}

void ParseHexPayload(std::string_view text, std::vector<unsigned char>* bytes) {
  // The common case first.
  if (ParseHexPairs(text, bytes)) return;
  // Anything else, from the start.
  bytes->clear();
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    AppendGroup(text.substr(i, end - i), bytes);
    i = end;
  }
  if (bytes->empty()) throw DataError("empty payload");
}

void AppendHex(const unsigned char* data, std::size_t size, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < size; ++i) {
    if (i > 0) out->push_back(' ');
    out->push_back(kHex[data[i] >> 4]);
    out->push_back(kHex[data[i] & 0x0F]);
  }
}

}  // namespace morvane_value
