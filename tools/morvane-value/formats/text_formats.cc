// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Characters (4.x), strings of up to 14 bytes (16.x) and the variable
// length, zero-terminated strings of ISO-8859-1 (24.001) and UTF-8
// (28.001). Text is shown with the
// escapes of text/escape.h and taken back with them, so a control
// character in a payload is visible and survives a round trip. Bytes that
// the type's character set does not allow are refused in both directions.

#include "formats/families.h"
#include "formats/format_helpers.h"
#include "text/charset.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/json_string.h"

namespace morvane_value {
namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;

// Turns group value payloads into TextValue bytes and back, and shows those bytes as terminal or
// JSON text. Each FormatRow at the end ties together the functions of one format, with the
// character set fixed as a template argument. A payload goes through a Decode function, which
// checks the bytes by a trial ToUtf8, and then through CharactersText or CharactersJson, which
// convert again. Typed text goes through a Parse function, where FromTyped resolves escapes and
// converts to stored bytes, then through an Encode function. The encoders check nothing, so they
// rely on a value from a matching Parse or Decode function.
enum class Charset { kAscii, kLatin1, kUtf8 };

// Equals the 112 bits of the two 16.x rows below (14 * 8). The message in ParseString14 spells the
// number out too, so all of them have to change together.
constexpr std::size_t kStringBytes = 14;

// The parameter is unsigned because a negative char would index before the digit table. 0xE9
// splits into 14 and 9 and gives "0xE9".
std::string ByteText(unsigned char b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[b >> 4] + kHex[b & 0x0F];
}

// The stored bytes as UTF-8; throws DataError for bytes the charset lacks.
template <Charset kCharset>
std::string ToUtf8(const std::string& bytes) {
  if constexpr (kCharset == Charset::kLatin1) {
    return Latin1ToUtf8(bytes);
  } else if constexpr (kCharset == Charset::kAscii) {
    const std::size_t bad = FindNonAscii(bytes);
    if (bad != std::string::npos) {
      throw DataError("byte " +
                      ByteText(static_cast<unsigned char>(bytes[bad])) +
                      " is not ASCII");
    }
    return bytes;
  } else {
    const std::size_t bad = FindInvalidUtf8(bytes);
    if (bad != std::string::npos) {
      // The index counts from zero, the message from one: a bad byte at index 0 is reported as
      // byte 1.
      throw DataError("invalid UTF-8 at byte " + std::to_string(bad + 1) +
                      " (" + ByteText(static_cast<unsigned char>(bytes[bad])) +
                      ")");
    }
    return bytes;
  }
}

// Typed text, escapes resolved, as the bytes to store.
template <Charset kCharset>
std::string FromTyped(const DatapointType& type, std::string_view text) {
  std::string utf8;
  std::size_t bad = 0;
  if (!Unescape(text, &utf8, &bad)) {
    throw DataError("unknown escape at character " + std::to_string(bad + 1) +
                    " of " + QuoteForTerminal(text) +
                    " (\\\\ \\n \\r \\t \\xNN \\uNNNN)");
  }
  if constexpr (kCharset == Charset::kAscii) {
    if (FindNonAscii(utf8) != std::string::npos) {
      throw DataError(std::string("the text is not ASCII, as ") + type.id +
                      " needs");
    }
    return utf8;
  } else if constexpr (kCharset == Charset::kLatin1) {
    // The result has one byte per character, so the length checks in ParseChar and ParseString14
    // count stored bytes: é is two bytes in UTF-8 but one here.
    return Utf8ToLatin1(utf8);
  } else {
    // Called only for the DataError it throws on invalid UTF-8; the returned copy is dropped.
    ToUtf8<Charset::kUtf8>(utf8);
    return utf8;
  }
}

void TextOut(const Value& value, std::string* out,
             std::string (*to_utf8)(const std::string&)) {
  // The conversion runs before AppendEscaped is entered, so out is unchanged if it throws.
  AppendEscaped(to_utf8(std::get<TextValue>(value).bytes), out);
}

template <Charset kCharset>
void CharactersText(const DatapointType&, const Value& value,
                    std::string* out) {
  TextOut(value, out, ToUtf8<kCharset>);
}

template <Charset kCharset>
void CharactersJson(const DatapointType&, const Value& value,
                    std::string* out) {
  // Passes plain UTF-8, not the terminal escapes of TextOut, whose backslashes JSON would escape a
  // second time.
  AppendJsonString(ToUtf8<kCharset>(std::get<TextValue>(value).bytes), out);
}

// Keeps typed text from holding its own terminator. A variable string with 0x00 in the middle
// would get another one at its end, and DecodeVariableString would then refuse the payload.
void RefuseNul(const std::string& bytes, const DatapointType& type) {
  if (bytes.find('\0') != std::string::npos) {
    throw DataError(std::string("a string of ") + type.id +
                    " cannot hold the byte 0x00, which ends it");
  }
}

// --- 4.x ------------------------------------------------------------------

// The zero byte is no character, as it ends a string: it prints as empty
// text, and empty text encodes it.
template <Charset kCharset>
Value DecodeChar(const DatapointType&, const GroupValue& group) {
  const char c = group.GetAsChar();
  TextValue v;
  if (c != '\0') v.bytes.assign(1, c);
  // Run for its check alone, so that a byte outside the character set fails at decoding and not
  // first when the value is shown.
  ToUtf8<kCharset>(v.bytes);
  return v;
}

void EncodeChar(const DatapointType&, const Value& value, GroupValue* group) {
  const std::string& bytes = std::get<TextValue>(value).bytes;
  group->SetAsChar(bytes.empty() ? '\0' : bytes[0]);
}

template <Charset kCharset>
Value ParseChar(const DatapointType& type, std::string_view text) {
  TextValue v{FromTyped<kCharset>(type, text)};
  // Empty text passes and is encoded as 0x00; a typed \x00 is refused, which leaves that byte one
  // spelling.
  if (v.bytes.size() > 1 || (v.bytes.size() == 1 && v.bytes[0] == '\0')) {
    throw DataError(QuoteForTerminal(text) + " is not one character");
  }
  return v;
}

// --- 16.x -----------------------------------------------------------------

template <Charset kCharset>
Value DecodeString14(const DatapointType&, const GroupValue& group) {
  TextValue v{group.GetAsString14()};
  ToUtf8<kCharset>(v.bytes);
  return v;
}

void EncodeString14(const DatapointType&, const Value& value,
                    GroupValue* group) {
  group->SetAsString14(std::get<TextValue>(value).bytes);
}

template <Charset kCharset>
Value ParseString14(const DatapointType& type, std::string_view text) {
  TextValue v{FromTyped<kCharset>(type, text)};
  RefuseNul(v.bytes, type);
  if (v.bytes.size() > kStringBytes) {
    throw DataError("the text has " + std::to_string(v.bytes.size()) +
                    " bytes; " + type.id + " holds at most 14");
  }
  return v;
}

// --- 24.001 and 28.001 -----------------------------------------------------

// No accessor reads a string of any length: the bytes come from BinaryData.
template <Charset kCharset>
Value DecodeVariableString(const DatapointType& type, const GroupValue& group) {
  const BinaryData& data = group.GetRawData();
  // The string is sized first because GetBinaryData writes into its storage. An empty payload
  // yields no 0x00 in the search below and is refused there.
  std::string bytes(data.GetSize(), '\0');
  data.GetBinaryData(reinterpret_cast<unsigned char*>(&bytes[0]), 0,
                     data.GetSize());
  const std::size_t end = bytes.find('\0');
  if (end == std::string::npos) {
    throw DataError(std::string("the payload of ") + type.id +
                    " does not end with the byte 0x00");
  }
  // The first 0x00 has to be the last byte. For 41 00 42 00, end is 1 and the size 4, so the
  // message reports 4 - 1 - 1 = 2 bytes.
  if (end + 1 != bytes.size()) {
    throw DataError(std::to_string(bytes.size() - end - 1) +
                    " bytes after the terminating 0x00 of " + type.id);
  }
  // Drops the terminator, so the value holds the text alone and EncodeVariableString can add it
  // again.
  bytes.resize(end);
  ToUtf8<kCharset>(bytes);
  return TextValue{bytes};
}

void EncodeVariableString(const DatapointType&, const Value& value,
                          GroupValue* group) {
  const std::string& text = std::get<TextValue>(value).bytes;
  BinaryData data(reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<unsigned int>(text.size()));
  // Writes the terminator at the index just past the text, index 3 for three bytes of text. The
  // size in bits is taken after this write.
  data.SetUInt8Value(static_cast<unsigned int>(text.size()), 0);
  *group = GroupValue(data, data.GetSize() * 8);
}

template <Charset kCharset>
Value ParseVariableString(const DatapointType& type, std::string_view text) {
  TextValue v{FromTyped<kCharset>(type, text)};
  RefuseNul(v.bytes, type);
  return v;
}

}  // namespace

// The decode, text, parse and JSON functions of a row have to name the same character set, or a
// value would be checked against one set and shown in another. EncodeChar takes no such argument,
// as the bytes are already in stored form.
const FormatRow kCharAsciiFormat = {Format::kCharAscii,
                                    8,
                                    DecodeChar<Charset::kAscii>,
                                    EncodeChar,
                                    CharactersText<Charset::kAscii>,
                                    ParseChar<Charset::kAscii>,
                                    CharactersJson<Charset::kAscii>};
const FormatRow kCharLatin1Format = {Format::kCharLatin1,
                                     8,
                                     DecodeChar<Charset::kLatin1>,
                                     EncodeChar,
                                     CharactersText<Charset::kLatin1>,
                                     ParseChar<Charset::kLatin1>,
                                     CharactersJson<Charset::kLatin1>};
const FormatRow kStringAsciiFormat = {Format::kStringAscii,
                                      112,
                                      DecodeString14<Charset::kAscii>,
                                      EncodeString14,
                                      CharactersText<Charset::kAscii>,
                                      ParseString14<Charset::kAscii>,
                                      CharactersJson<Charset::kAscii>};
const FormatRow kStringLatin1Format = {Format::kStringLatin1,
                                       112,
                                       DecodeString14<Charset::kLatin1>,
                                       EncodeString14,
                                       CharactersText<Charset::kLatin1>,
                                       ParseString14<Charset::kLatin1>,
                                       CharactersJson<Charset::kLatin1>};
// The size is 0 and not a bit count, since the length of these strings varies.
const FormatRow kStringUtf8Format = {Format::kStringUtf8,
                                     0,
                                     DecodeVariableString<Charset::kUtf8>,
                                     EncodeVariableString,
                                     CharactersText<Charset::kUtf8>,
                                     ParseVariableString<Charset::kUtf8>,
                                     CharactersJson<Charset::kUtf8>};
const FormatRow kStringLatin1VariableFormat = {
    Format::kStringLatin1Variable,
    0,
    DecodeVariableString<Charset::kLatin1>,
    EncodeVariableString,
    CharactersText<Charset::kLatin1>,
    ParseVariableString<Charset::kLatin1>,
    CharactersJson<Charset::kLatin1>};

}  // namespace morvane_value
