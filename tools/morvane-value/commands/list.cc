// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// list: the catalogue as a table, or with --json as one object per line.

#include <algorithm>
#include <ostream>
#include <string>

#include "catalogue/catalogue.h"
#include "commands/commands.h"
#include "errors.h"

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
  if (bits < 8) return std::to_string(bits) + (bits == 1 ? " bit" : " bits");
  const unsigned int bytes = bits / 8;
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

int RunList(const Invocation& invocation, Streams& streams) {
  if (!invocation.operands.empty()) {
    throw UsageError("list takes no operands");
  }
  std::size_t id_width = 0, name_width = 0, unit_width = 0;
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    id_width = std::max(id_width, DisplayWidth(t->id));
    name_width = std::max(name_width, DisplayWidth(t->name));
    unit_width = std::max(unit_width, DisplayWidth(t->unit));
  }
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    streams.out << Padded(t->id, id_width + 2)
                << Padded(t->name, name_width + 2)
                << Padded(t->unit, unit_width + 2)
                << SizeText(FormatBits(t->format)) << '\n';
  }
  return kExitOk;
}

}  // namespace morvane_value
