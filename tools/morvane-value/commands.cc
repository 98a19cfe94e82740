// Copyright (c) libmorvaneapi developers.

#include "commands.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "codec.h"
#include "errors.h"
#include "hex.h"
#include "json.h"
#include "morvane/property_info.h"
#include "property_types.h"
#include "value_text.h"

namespace morvane_value {
namespace {

// Never returns null: an unknown id ends the command here, before a payload is parsed or a line of
// input is read.
const DatapointType& LookUpType(const std::string& id) {
  const DatapointType* type = FindDatapointType(id);
  if (type == nullptr) {
    throw UsageError("unknown datapoint type '" + id + "'",
                     "morvane-value list shows the known types");
  }
  return *type;
}

// The operands from the second on, joined with single spaces.
std::string JoinRest(const std::vector<std::string>& operands) {
  // Operand 0 is the type id, so the operands 9.001, 21.00 and °C give "21.00 °C", and a type id
  // alone gives an empty string.
  std::string text;
  for (std::size_t i = 1; i < operands.size(); ++i) {
    if (i > 1) text += ' ';
    text += operands[i];
  }
  return text;
}

std::string SizeText(unsigned int bytes) {
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// The line for one payload.
std::string DecodeOne(const DatapointType& type, const std::string& text,
                      bool json) {
  const Morvane::BinaryData payload = ParseHexPayload(text);
  const unsigned int expected = FormatBytes(type.format);
  // The size must match before DecodeValue runs, so that it gets exactly as many bytes as the
  // format takes.
  if (payload.GetSize() != expected) {
    throw DataError("payload of " + SizeText(payload.GetSize()) + "; " +
                    type.id + " takes " + SizeText(expected));
  }
  const Value value = DecodeValue(type.format, payload);
  return json ? FormatJson(type, value, payload) : FormatValue(type, value);
}

// Columns are padded by characters, not bytes: units hold UTF-8.
std::size_t DisplayWidth(const std::string& text) {
  // Counts every byte except UTF-8 continuation bytes, those of the form 10xxxxxx: "°C" is three
  // bytes but has width 2.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(),
      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// width must be at least the display width of text, because the unsigned subtraction would
// otherwise wrap to a huge count.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - DisplayWidth(text), ' ');
}

std::string ListSizeText(Format format) {
  const unsigned int bits = FormatBits(format);
  // Formats under one byte are listed in bits, the others in whole bytes: 1 gives "1 bit", 16
  // gives "2 bytes".
  if (bits < 8) return std::to_string(bits) + (bits == 1 ? " bit" : " bits");
  return SizeText(bits / 8);
}

}  // namespace

int RunDecode(const Invocation& invocation, std::istream& in, std::ostream& out,
              std::ostream& err) {
  const DatapointType& type = LookUpType(invocation.operands[0]);
  if (invocation.operands[1] != "-") {
    // A DataError for this single payload is left to the caller, while the loop below catches it
    // and goes on.
    out << DecodeOne(type, JoinRest(invocation.operands), invocation.json)
        << '\n';
    return kExitOk;
  }
  // One line out per good line in, flushed at once for a live pipe.
  bool any_bad = false;
  std::string line;
  // The number counts every line read, bad and empty ones too, so a message points at the right
  // line of the input.
  for (unsigned long number = 1; std::getline(in, line); ++number) {
    // getline removes only the newline, so input with CRLF line ends still carries a '\r' here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      out << DecodeOne(type, line, invocation.json) << std::endl;
    } catch (const DataError& e) {
      err << "morvane-value: line " << number << ": " << e.what() << std::endl;
      any_bad = true;
    }
  }
  return any_bad ? kExitBadData : kExitOk;
}

int RunEncode(const Invocation& invocation, std::ostream& out) {
  const DatapointType& type = LookUpType(invocation.operands[0]);
  // Parsing and encoding both finish before the first write, so a value that fails in either
  // prints nothing.
  const Value value = ParseValue(type, JoinRest(invocation.operands));
  const Morvane::BinaryData payload = EncodeValue(type.format, value);
  if (invocation.json) {
    // The value as the payload holds it, after any rounding of the format.
    out << FormatJson(type, DecodeValue(type.format, payload), payload) << '\n';
  } else {
    out << payload.ToString() << '\n';
  }
  return kExitOk;
}

int RunList(std::ostream& out) {
  // The widths need a full pass over the catalogue before the first row can be printed. Each
  // column is its widest entry plus two spaces: a longest id of 6 characters makes a column of 8.
  // The size comes last and is not padded.
  std::size_t id_width = 0, name_width = 0, unit_width = 0;
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    id_width = std::max(id_width, DisplayWidth(t->id));
    name_width = std::max(name_width, DisplayWidth(t->name));
    unit_width = std::max(unit_width, DisplayWidth(t->unit));
  }
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    out << Padded(t->id, id_width + 2) << Padded(t->name, name_width + 2)
        << Padded(t->unit, unit_width + 2) << ListSizeText(t->format) << '\n';
  }
  return kExitOk;
}

int RunPdtSize(const Invocation& invocation, std::ostream& out) {
  Morvane::PropertyDatatype datatype = Morvane::PDT_INVALID;
  // datatype is used only when the lookup succeeds; its starting value never reaches
  // GetPropertySize.
  if (!FindPropertyDatatype(invocation.operands[0], &datatype)) {
    throw UsageError("unknown property datatype '" + invocation.operands[0] +
                     "'");
  }
  out << Morvane::PropertyInfo::Instance()->GetPropertySize(datatype) << '\n';
  return kExitOk;
}

}  // namespace morvane_value
