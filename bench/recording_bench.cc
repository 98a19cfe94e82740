// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// morvane-value's recording readers and its hex parser, each beside a
// hand-written loop doing the same work on the same bytes:
//   - ReadKnxdText, ReadFrameHex: RecordingReader over 200000 lines of knxd
//     bus monitor text or of frame hex, asking HasBuffered after each record
//     as log does, against a loop over the lines with memchr that finds the
//     hex and reads it pair by pair;
//   - ReadEtsXml (with expat): the same over an ETS group monitor export,
//     against expat with a handler of a few lines;
//   - ParseHexSpaced, ParseHexPlain, ParseHexPayload: ParseHexPayload on
//     the hex of a knxd line ("BC 11 01 0A 01 E1 00 81 35"), of a frame hex
//     line or RawData ("2900BCE0..."), and of a decode payload ("0C 1A"),
//     against a loop over the pairs.
// Both sides of a case sum what they read into one check, which must agree.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#if MORVANE_BENCH_XML
#include <expat.h>
#endif

#include "bench.h"
#include "telegrams/recording.h"
#include "text/hex.h"

namespace morvane_bench {
namespace {

constexpr std::size_t kTelegrams = 200000;

// The frame of telegram i: four group addresses with 1-bit, 1-, 2- and
// 4-byte values, as log_throughput.py writes them.
std::vector<unsigned char> Tp1Frame(std::size_t i) {
  const unsigned int kind = i % 4;
  const unsigned int n = static_cast<unsigned int>(i / 4);
  const auto byte = [](unsigned int b) {
    return static_cast<unsigned char>(b);
  };
  std::vector<unsigned char> frame = {0xBC,           0x11, byte(i), 0x0A,
                                      byte(1 + kind), 0xE0, 0x00,    0x80};
  if (kind == 0) frame[7] |= byte(n & 1);
  if (kind == 1) frame.push_back(byte(n));
  if (kind == 2) {
    frame.push_back(byte((n >> 8) & 0x07));
    frame.push_back(byte(n));
  }
  if (kind == 3) {
    for (unsigned char b : {0x41, 0xA4}) frame.push_back(b);
    frame.push_back(byte(n >> 8));
    frame.push_back(byte(n));
  }
  frame[5] |= byte(frame.size() - 7);  // the APDU's length less one
  unsigned char check = 0;
  for (unsigned char b : frame) check ^= b;
  frame.push_back(static_cast<unsigned char>(~check));
  return frame;
}

std::string Hex(const std::vector<unsigned char>& bytes, bool spaced) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : bytes) {
    if (spaced && !text.empty()) text += ' ';
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

const std::string& KnxdText() {
  static const std::string text = [] {
    std::string t;
    for (std::size_t i = 0; i < kTelegrams; ++i) {
      t += "L_Busmon: " + Hex(Tp1Frame(i), true) + " :L_Data low from 1.1." +
           std::to_string(i & 0xFF) +
           " to 1/2/1 hops: 06 T_Data_Group A_GroupValue_Write 0C 1A \n";
    }
    return t;
  }();
  return text;
}

const std::string& FrameHex() {
  static const std::string text = [] {
    std::string t;
    for (std::size_t i = 0; i < kTelegrams; ++i)
      t += Hex(Tp1Frame(i), false) + '\n';
    return t;
  }();
  return text;
}

// The TP1 frame as a cEMI L_Data.ind: message code, no additional
// information, control fields, addresses, length, APDU.
std::vector<unsigned char> CemiFrame(std::size_t i) {
  const std::vector<unsigned char> tp1 = Tp1Frame(i);
  std::vector<unsigned char> cemi = {0x29, 0x00, 0xBC, 0xE0};
  cemi.insert(cemi.end(), tp1.begin() + 1, tp1.begin() + 5);
  cemi.push_back(tp1[5] & 0x0F);
  cemi.insert(cemi.end(), tp1.begin() + 6, tp1.end() - 1);
  return cemi;
}

const std::string& EtsXml() {
  static const std::string text = [] {
    std::string t =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<CommunicationLog xmlns=\"http://knx.org/xml/telegrams/01\">\n";
    for (std::size_t i = 0; i < kTelegrams; ++i) {
      t += "  <Telegram Timestamp=\"2026-12-23T12:00:00." +
           std::to_string(1000000 + i % 1000000).substr(1) +
           "0+01:00\" Service=\"L_Data.ind\" FrameFormat=\"CommonEmi\" "
           "RawData=\"" +
           Hex(CemiFrame(i), false) + "\" />\n";
    }
    t += "</CommunicationLog>\n";
    return t;
  }();
  return text;
}

// What a reader read: records, bytes, records with a time (the tool
// writes times in its own form, so their lengths differ), and a sum of the
// bytes weighted by their place.
struct Check {
  std::uint64_t records = 0, bytes = 0, time = 0, sum = 0;
  void Add(const unsigned char* data, std::size_t size, bool timed) {
    ++records;
    bytes += size;
    time += timed ? 1 : 0;
    for (std::size_t i = 0; i < size; ++i) sum = sum * 31 + data[i];
  }
  bool operator==(const Check& o) const {
    return records == o.records && bytes == o.bytes && time == o.time &&
           sum == o.sum;
  }
};

Check ReadWithTool(const std::string& text) {
  std::istringstream in(text);
  morvane_value::RecordingReader reader(in);
  morvane_value::RawRecord record;
  Check check;
  std::uint64_t waits = 0;
  while (reader.Next(&record)) {
    check.Add(record.bytes.data(), record.bytes.size(), !record.time.empty());
    if (!reader.HasBuffered()) ++waits;  // as log asks before it flushes
  }
  benchmark::DoNotOptimize(waits);
  return check;
}

// --- the hand-written loops -------------------------------------------------

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Pairs of hex digits, each followed by at most one space (the input is
// known to be good).
void ParsePairs(std::string_view hex, std::vector<unsigned char>& bytes) {
  bytes.resize(hex.size() / 2 + 1);
  unsigned char* out = bytes.data();
  std::size_t i = 0;
  while (i + 1 < hex.size()) {
    *out++ =
        static_cast<unsigned char>(Nibble(hex[i]) << 4 | Nibble(hex[i + 1]));
    i += 2;
    if (i < hex.size() && hex[i] == ' ') ++i;
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

Check ReadLinesPlain(const std::string& text) {
  Check check;
  std::vector<unsigned char> bytes;
  std::string time;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (eol == nullptr) eol = end;
    std::string_view line =
        Trim(std::string_view(p, static_cast<std::size_t>(eol - p)));
    p = eol + 1;
    const std::size_t mark = line.find("L_Busmon:");
    time.clear();
    if (mark != std::string_view::npos) {
      time.assign(Trim(line.substr(0, mark)));
      line = line.substr(mark + 9);
      line = Trim(line.substr(0, line.find(':')));
    }
    ParsePairs(line, bytes);
    check.Add(bytes.data(), bytes.size(), !time.empty());
  }
  return check;
}

template <const std::string& (*kText)()>
void ReadTool(benchmark::State& state) {
  const std::string& text = kText();
  for (auto _ : state) benchmark::DoNotOptimize(ReadWithTool(text).sum);
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * kTelegrams));
}

template <const std::string& (*kText)()>
void ReadPlain(benchmark::State& state) {
  const std::string& text = kText();
  for (auto _ : state) benchmark::DoNotOptimize(ReadLinesPlain(text).sum);
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * kTelegrams));
}

#if MORVANE_BENCH_XML
struct PlainXml {
  Check check;
  std::vector<unsigned char> bytes;
  std::string time;

  static void OnStart(void* data, const char* name, const char** attributes) {
    PlainXml& self = *static_cast<PlainXml*>(data);
    if (std::strcmp(name, "Telegram") != 0) return;
    self.time.clear();
    self.bytes.clear();
    for (const char** a = attributes; *a != nullptr; a += 2) {
      if (std::strcmp(a[0], "Timestamp") == 0) self.time.assign(a[1]);
      if (std::strcmp(a[0], "RawData") == 0) ParsePairs(a[1], self.bytes);
    }
    self.check.Add(self.bytes.data(), self.bytes.size(), !self.time.empty());
  }
};

Check ReadXmlPlain(const std::string& text) {
  PlainXml plain;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &plain);
  XML_SetStartElementHandler(parser, &PlainXml::OnStart);
  constexpr std::size_t kChunk = 256 * 1024;  // as the tool reads
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, text.size() - at);
    XML_Parse(parser, text.data() + at, static_cast<int>(n),
              at + n == text.size() ? XML_TRUE : XML_FALSE);
  }
  XML_ParserFree(parser);
  return plain.check;
}

void ReadXmlBase(benchmark::State& state) {
  const std::string& text = EtsXml();
  for (auto _ : state) benchmark::DoNotOptimize(ReadXmlPlain(text).sum);
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * kTelegrams));
}
#endif

// --- the hex parser alone
// -----------------------------------------------------

constexpr std::size_t kHexTexts = 4096;

std::vector<std::string> HexTexts(int form) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kHexTexts; ++i) {
    if (form == 0) texts.push_back(Hex(Tp1Frame(i), true));
    if (form == 1) texts.push_back(Hex(CemiFrame(i), false));
    if (form == 2) {
      const std::vector<unsigned char> frame = Tp1Frame(4 * i + 2);
      texts.push_back(Hex({frame[8], frame[9]}, true));
    }
  }
  return texts;
}

const std::vector<std::string>& Texts(int form) {
  static const std::vector<std::string> texts[] = {HexTexts(0), HexTexts(1),
                                                   HexTexts(2)};
  return texts[form];
}

std::uint64_t ParseWithTool(const std::vector<std::string>& texts) {
  std::vector<unsigned char> bytes;
  std::uint64_t sum = 0;
  for (const std::string& text : texts) {
    morvane_value::ParseHexPayload(text, &bytes);
    for (unsigned char b : bytes) sum = sum * 31 + b;
  }
  return sum;
}

std::uint64_t ParsePlain(const std::vector<std::string>& texts) {
  std::vector<unsigned char> bytes;
  std::uint64_t sum = 0;
  for (const std::string& text : texts) {
    ParsePairs(text, bytes);
    for (unsigned char b : bytes) sum = sum * 31 + b;
  }
  return sum;
}

template <int kForm>
void ParseHexTool(benchmark::State& state) {
  const std::vector<std::string>& texts = Texts(kForm);
  for (auto _ : state) benchmark::DoNotOptimize(ParseWithTool(texts));
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * kHexTexts));
}

template <int kForm>
void ParseHexBase(benchmark::State& state) {
  const std::vector<std::string>& texts = Texts(kForm);
  for (auto _ : state) benchmark::DoNotOptimize(ParsePlain(texts));
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * kHexTexts));
}

}  // namespace

void RegisterRecordingBenchmarks() {
  const Check knxd = ReadWithTool(KnxdText());
  Agree("ReadKnxdText",
        knxd.records == kTelegrams && knxd == ReadLinesPlain(KnxdText()));
  const Check hex = ReadWithTool(FrameHex());
  Agree("ReadFrameHex",
        hex.records == kTelegrams && hex == ReadLinesPlain(FrameHex()));
  RegisterPair("ReadKnxdText", ReadTool<KnxdText>, ReadPlain<KnxdText>, 2.0);
  RegisterPair("ReadFrameHex", ReadTool<FrameHex>, ReadPlain<FrameHex>, 2.0);
#if MORVANE_BENCH_XML
  const Check xml = ReadWithTool(EtsXml());
  Agree("ReadEtsXml",
        xml.records == kTelegrams && xml == ReadXmlPlain(EtsXml()));
  RegisterPair("ReadEtsXml", ReadTool<EtsXml>, ReadXmlBase, 1.5);
#endif
  for (int form = 0; form < 3; ++form) {
    Agree("ParseHex", ParseWithTool(Texts(form)) == ParsePlain(Texts(form)));
  }
  RegisterPair("ParseHexSpaced", ParseHexTool<0>, ParseHexBase<0>, 1.3);
  RegisterPair("ParseHexPlain", ParseHexTool<1>, ParseHexBase<1>, 1.3);
  RegisterPair("ParseHexPayload", ParseHexTool<2>, ParseHexBase<2>, 1.3);
}

}  // namespace morvane_bench
