// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// list: the catalogue as a table of id, name, unit and size, or with --json
// one object per type:
//   {"dpt":"20.102","name":"HVAC mode","unit":"","bits":8,
//    "min":null,"max":null,"names":{"0":"auto",...}}
// and, where the sources leave a fact of the type open, "note" with the
// choice made.

#include <algorithm>
#include <ostream>
#include <string>

#include "catalogue/catalogue.h"
#include "commands/commands.h"
#include "formats/payload.h"
#include "records/value_record.h"
#include "text/errors.h"
#include "text/json_writer.h"
#include "text/message_words.h"

namespace morvane_value {
namespace {

// Columns are padded by characters, not bytes: units hold UTF-8.
std::size_t DisplayWidth(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(),
      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - DisplayWidth(text), ' ');
}

std::string SizeText(unsigned int bits) {
  if (bits == 0) return "variable";
  if (bits < 8) return CountOf(bits, "bit", "bits");
  return ByteCount(bits / 8);
}

void AppendJsonRow(const DatapointType& t, std::string* out) {
  JsonObject row(out);
  AppendTypeMembers(t, row);
  row.Integer("bits", PayloadBits(t));
  if (t.min != 0 || t.max != 0) {
    row.Number("min", t.min).Number("max", t.max);
  } else {
    row.Null("min").Null("max");
  }
  JsonObject names = row.Object("names");
  for (const EnumName& n : t.names) {
    names.String(std::to_string(n.code), n.name);
  }
  names.Close();
  if (t.note != nullptr) row.String("note", t.note);
  row.Close();
  out->push_back('\n');
}

}  // namespace

Outcome RunList(const Invocation& invocation, Streams& streams) {
  if (!invocation.operands.empty()) {
    throw UsageError("list takes no operands");
  }
  std::string out;
  if (invocation.json) {
    for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
      AppendJsonRow(*t, &out);
    }
    streams.out << out;
    return Outcome::kDone;
  }
  std::size_t id_width = 0, name_width = 0, unit_width = 0;
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    id_width = std::max(id_width, DisplayWidth(t->id));
    name_width = std::max(name_width, DisplayWidth(t->name));
    unit_width = std::max(unit_width, DisplayWidth(t->unit));
  }
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    out += Padded(t->id, id_width + 2) + Padded(t->name, name_width + 2) +
           Padded(t->unit, unit_width + 2) + SizeText(PayloadBits(*t)) + '\n';
  }
  streams.out << out;
  return Outcome::kDone;
}

}  // namespace morvane_value
