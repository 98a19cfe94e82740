// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The digits are found as in R. Giulietti's "The Schubfach way to render
// doubles" (2020), for a float: the float is c * 2^q, every real of its
// rounding interval reads back as it; scaled by 10^-k so that the interval
// is between 1 and 10 wide, it holds at most one multiple of ten (a
// decimal one digit shorter) and at least one integer. The scaled bounds
// are computed to four times their value from a 64-bit approximation of
// 10^-k, rounded to odd: the lowest bit tells that the value was not an
// integer, which keeps every comparison with a multiple of four exact.

#include "text/shortest_float.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane_value {
namespace {

// --- 10^e as g * 2^r ------------------------------------------------------

// 2^63 <= g < 2^64, g rounded up: exact where 10^e has at most 64
// significant bits.
struct Power {
  std::uint64_t g;
  int r;
};

// The e = -k of the largest float (k = 31) and of the least subnormal.
constexpr int kLeastPower = -31;
constexpr int kMostPower = 46;

// An unsigned integer of 256 bits, least significant limb first, for the
// table's arithmetic at compile time.
struct Wide {
  std::uint32_t limb[8] = {};
};

constexpr int BitLength(const Wide& x) {
  for (int i = 7; i >= 0; --i) {
    for (int b = 31; b >= 0; --b) {
      if ((x.limb[i] >> b) & 1u) return i * 32 + b + 1;
    }
  }
  return 0;
}

constexpr bool Bit(const Wide& x, int n) {
  return (x.limb[n / 32] >> (n % 32)) & 1u;
}

constexpr void Multiply(Wide* x, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : x->limb) {
    const std::uint64_t product = std::uint64_t{limb} * m + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
}

constexpr void Divide(Wide* x, std::uint32_t d) {
  std::uint64_t rest = 0;
  for (int i = 7; i >= 0; --i) {
    const std::uint64_t part = rest << 32 | x->limb[i];
    x->limb[i] = static_cast<std::uint32_t>(part / d);
    rest = part % d;
  }
}

// The 64 bits of x from bit `low` up, and whether a bit below was set.
constexpr std::uint64_t Bits64(const Wide& x, int low, bool* below) {
  std::uint64_t g = 0;
  for (int n = low + 63; n >= low; --n) {
    g = g << 1 | (n >= 0 && Bit(x, n) ? 1u : 0u);
  }
  for (int n = 0; n < low; ++n) {
    if (Bit(x, n)) *below = true;
  }
  return g;
}

constexpr Power PowerOfTen(int e) {
  Wide x;
  x.limb[0] = 1;
  if (e >= 0) {
    for (int i = 0; i < e; ++i) Multiply(&x, 10);
    const int low = BitLength(x) - 64;
    bool below = false;
    const std::uint64_t g = Bits64(x, low, &below);
    return {g + (below ? 1 : 0), low};
  }
  Wide ten;
  ten.limb[0] = 1;
  for (int i = 0; i < -e; ++i) Multiply(&ten, 10);
  // 2^n / 10^-e is between 2^63 and 2^64, never an integer.
  const int n = 63 + BitLength(ten);
  x.limb[0] = 0;
  x.limb[n / 32] = 1u << (n % 32);
  for (int i = 0; i < -e; ++i) Divide(&x, 10);
  bool below = false;
  return {Bits64(x, 0, &below) + 1, -n};
}

struct PowerTable {
  Power at[kMostPower - kLeastPower + 1];
};

constexpr PowerTable MakePowers() {
  PowerTable table{};
  for (int e = kLeastPower; e <= kMostPower; ++e) {
    table.at[e - kLeastPower] = PowerOfTen(e);
  }
  return table;
}

constexpr PowerTable kPowers = MakePowers();

static_assert(kPowers.at[0 - kLeastPower].g == std::uint64_t{1} << 63 &&
                  kPowers.at[0 - kLeastPower].r == -63,
              "10^0 is 2^63 * 2^-63");
static_assert(kPowers.at[1 - kLeastPower].g == std::uint64_t{10} << 60,
              "10^1 is exact");

// --- the digits -----------------------------------------------------------

// floor(q * log10(2)) and floor(log10(3/4 * 2^q)) for the exponents of a
// float, -149 <= q <= 104 (arithmetic shift: the floor of a negative).
constexpr int FloorLog10Pow2(int q) { return (q * 315653) >> 20; }
constexpr int FloorLog10ThreeQuartersPow2(int q) {
  return (q * 315653 - 131008) >> 20;
}

// How a float of exponent q is scaled: k, and 10^-k * 2^q as g * 2^-shift
// (60 <= shift <= 64), with the shift's part past 32 bits and its mask.
struct Scale {
  std::uint64_t g;
  std::uint64_t mask;  // (1 << (shift - 32)) - 1
  int shift;           // shift - 32
  int k;
};

constexpr Scale ScaleOf(int q, int k) {
  const Power& power = kPowers.at[-k - kLeastPower];
  const int shift = -(q + power.r) - 32;
  return {power.g, (std::uint64_t{1} << shift) - 1, shift, k};
}

// The scale of each biased exponent (the float next below a power of two,
// its interval wider below, computes its own): looked up at once.
struct ScaleTable {
  Scale at[256];
};

constexpr ScaleTable MakeScales() {
  ScaleTable table{};
  for (int biased = 0; biased < 256; ++biased) {
    const int q = (biased == 0 ? 1 : biased) - 150;
    table.at[biased] = ScaleOf(q, FloorLog10Pow2(q));
  }
  return table;
}

constexpr ScaleTable kScales = MakeScales();

// cx * 2^q * 10^-k, scaled as scale says (cx < 2^27), rounded to odd. The
// lowest 32 bits of the product are not looked at: the error of g (below
// one unit) stays in them.
inline std::uint32_t Scaled(const Scale& scale, std::uint32_t cx) {
  const std::uint64_t low = (scale.g & 0xFFFFFFFFu) * cx;
  const std::uint64_t high = (scale.g >> 32) * cx + (low >> 32);  // >> 32
  return static_cast<std::uint32_t>(high >> scale.shift) |
         ((high & scale.mask) != 0 ? 1u : 0u);
}

struct Decimal {
  std::uint32_t digits;  // below 10^9, trailing zeros and all
  int exponent;          // the value is digits * 10^exponent
};

// wider_below: c = 2^23, the float below is nearer than the one above.
Decimal ShortestDecimal(std::uint32_t c, const Scale& scale, bool wider_below) {
  const std::uint32_t open = c & 1;  // an odd c: the bounds do not read back
  const std::uint32_t cb = c << 2;
  const std::uint32_t cbl = cb - (wider_below ? 1 : 2);
  const std::uint32_t vb = Scaled(scale, cb);
  const std::uint32_t vbl = Scaled(scale, cbl);
  const std::uint32_t vbr = Scaled(scale, cb + 2);
  const std::uint32_t s = vb >> 2;
  Decimal d{s, scale.k};
  // A multiple of ten inside: the one decimal with a digit fewer.
  const std::uint32_t below10 = s / 10 * 10;
  const std::uint32_t above10 = below10 + 10;
  const bool below10_in = vbl + open <= below10 << 2;
  const bool above10_in = (above10 << 2) + open <= vbr;
  if (below10_in != above10_in) {
    d.digits = below10_in ? below10 : above10;
  } else {
    const std::uint32_t t = s + 1;
    const bool s_in = vbl + open <= s << 2;
    const bool t_in = (t << 2) + open <= vbr;
    if (s_in != t_in) {
      d.digits = s_in ? s : t;
    } else {  // both inside: the nearer, on a tie the even
      const std::uint32_t middle = (s + t) << 1;
      d.digits = vb < middle || (vb == middle && (s & 1) == 0) ? s : t;
    }
  }
  return d;
}

// --- the text -------------------------------------------------------------

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "74757677787980818283848586878889909192939495969798990";

// The nine digits of n < 10^9, zeros in front, as characters in two
// words: the first in the lowest byte of low, the ninth in high.
struct NineDigits {
  std::uint64_t low, high;
};

std::uint64_t PairAt(std::uint32_t pair) {
  return static_cast<unsigned char>(kPairs[2 * pair]) |
         static_cast<unsigned int>(
             static_cast<unsigned char>(kPairs[2 * pair + 1]))
             << 8;
}

NineDigits DigitsOf(std::uint32_t n) {
  // Each group from n itself, not one from the other: side by side.
  const std::uint32_t top = n / 100000000;
  const std::uint32_t high = n / 10000 % 10000;
  const std::uint32_t low = n % 10000;
  return {(0x30u + top) | PairAt(high / 100) << 8 | PairAt(high % 100) << 24 |
              PairAt(low / 100) << 40 | PairAt(low % 100) << 56,
          PairAt(low % 100) >> 8};
}

// The digits at out, which has room for kDigitRoom, in one store where the
// machine has one of sixteen bytes: the text is put together from copies
// of them right away, and a copy that spans several stores waits for each.
constexpr std::size_t kDigitRoom = 32;

void StoreDigits(const NineDigits& digits, char* out) {
#if defined(__SSE2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_set_epi64x(static_cast<long long>(digits.high),
                                  static_cast<long long>(digits.low)));
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(out, &digits.low, 8);
  std::memcpy(out + 8, &digits.high, 8);
#else
  for (int i = 0; i < 8; ++i) {
    out[i] = static_cast<char>(digits.low >> (8 * i));
    out[8 + i] = static_cast<char>(digits.high >> (8 * i));
  }
#endif
}

// The digits of an integer float as printf's "%.0f" writes them, every
// one exact.
char* WriteWhole(std::uint64_t whole, char* out) {
  char digits[20];
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  const std::size_t size = static_cast<std::size_t>(digits + sizeof digits - p);
  std::memcpy(out, p, size);
  return out + size;
}

}  // namespace

char* WriteShortestFloat(float value, char* out) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if (bits >> 31 != 0) *out++ = '-';
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  const int biased = static_cast<int>(bits >> 23 & 0xFFu);
  if (biased == 0 && fraction == 0) {
    *out++ = '0';
    return out;
  }
  const std::uint32_t c = biased == 0 ? fraction : fraction | 0x800000u;
  const int q = (biased == 0 ? 1 : biased) - 150;
  const bool wider_below = biased > 1 && fraction == 0;
  const Decimal d =
      ShortestDecimal(c,
                      wider_below ? ScaleOf(q, FloorLog10ThreeQuartersPow2(q))
                                  : kScales.at[biased],
                      wider_below);

  // The zeros in front and at the end, from the characters that are '0'.
  const NineDigits nine = DigitsOf(d.digits);
  const std::uint64_t marks = nine.low ^ 0x3030303030303030u;  // 0: a '0'
  const int leading = marks != 0 ? __builtin_ctzll(marks) / 8 : 8;
  const int trailing =
      (nine.high & 0xFFu) != '0' ? 0 : __builtin_clzll(marks) / 8 + 1;
  const int n = 9 - leading - trailing;
  const int exponent = d.exponent + trailing;
  const int lead = exponent + n - 1;  // the power of ten of the first digit
  // A float's exponent has two digits: "e-45" to "e+38".
  const int scientific = n + (n > 1 ? 1 : 0) + 4;
  const int plain = exponent >= 0 ? n + exponent
                    : lead >= 0   ? n + 1
                                  : n + 1 - lead;
  if (plain <= scientific && exponent >= 0) {
    return WriteWhole(q >= 0 ? std::uint64_t{c} << q : std::uint64_t{c} >> -q,
                      out);
  }
  char stored[kDigitRoom] = {};
  StoreDigits(nine, stored);
  const char* const digits = stored + leading;
  if (plain <= scientific) {
    if (lead >= 0) {  // "20.5"
      std::memcpy(out, digits, 16);
      out[lead + 1] = '.';
      std::memcpy(out + lead + 2, digits + lead + 1, 8);
    } else {  // "0.001"
      std::memcpy(out, "0.000000", 8);
      std::memcpy(out + 1 - lead, digits, 16);
    }
    return out + plain;
  }
  // "1.5e+20"
  out[0] = digits[0];
  out[1] = '.';
  std::memcpy(out + 2, digits + 1, 8);
  out += n > 1 ? n + 1 : 1;
  out[0] = 'e';
  out[1] = lead < 0 ? '-' : '+';
  std::memcpy(out + 2, kPairs + 2 * (lead < 0 ? -lead : lead), 2);
  return out + 4;
}

}  // namespace morvane_value
