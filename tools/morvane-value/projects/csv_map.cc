// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading CSV maps.

#include "projects/csv_map.h"

#include <fstream>
#include <vector>

#include "catalogue/datapoint_id.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/words.h"

namespace morvane_value {
namespace {

// The fields of one line; quoted fields may hold the separator and "".
bool SplitCsv(const std::string& line, char separator,
              std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      fields.push_back(std::string(TrimBlanks(field)));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(std::string(TrimBlanks(field)));
  return !quoted;
}

// A type as a map may write it: a tool id (9.001, 9.1, 9) or an ETS name
// (DPST-9-1, DPT-9), of which, as in a project, the first of a list
// counts. "" for none.
std::string MapDptId(const std::string& text) {
  DatapointId id;
  if (ParseDatapointId(text, &id)) return DatapointIdText(id);
  return DptIdFromEts(text);
}

// Where the fields are: address, type, and the columns that may hold the
// name, the first that is not empty counting.
struct Columns {
  std::size_t address = 0, dpt = 1;
  std::vector<std::size_t> names = {2};
};

// The header names of the name columns, in the order they count: ETS's
// "1/1" export has "Group name", its "3/1" export one of Sub, Middle, Main.
constexpr const char* kNameHeaders[] = {"Group name", "Name", "Sub", "Middle",
                                        "Main"};

// The columns of an ETS export header; false when line is no header.
bool HeaderColumns(const std::vector<std::string>& fields, Columns& columns) {
  bool address = false;
  columns = Columns{fields.size(), fields.size(), {}};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (EqualsIgnoringCase(fields[i], "Address")) {
      columns.address = i;
      address = true;
    } else if (EqualsIgnoringCase(fields[i], "DatapointType") ||
               EqualsIgnoringCase(fields[i], "dpt")) {
      columns.dpt = i;
    }
  }
  for (const char* header : kNameHeaders) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (EqualsIgnoringCase(fields[i], header)) columns.names.push_back(i);
    }
  }
  return address;
}

char Separator(const std::string& line) {
  for (char c : {'\t', ';'}) {
    if (line.find(c) != std::string::npos) return c;
  }
  return ',';
}

}  // namespace

AddressMap ReadCsvMap(std::istream& in, const std::string& label) {
  AddressMap map;
  bool style_known = false;
  bool first = true;
  char separator = ',';
  Columns columns;
  std::vector<std::string> fields;
  std::string line;
  for (unsigned long number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (first && (line.rfind("\xFF\xFE", 0) == 0 || line.rfind("\xFE\xFF", 0) == 0)) {
      throw DataError(EscapeForTerminal(label) +
                      " is UTF-16 text; export the map as UTF-8");
    }
    const std::string where =
        EscapeForTerminal(label) + " line " + std::to_string(number) + ": ";
    if (TrimBlanks(line).empty() || line[0] == '#') continue;
    if (first) {
      first = false;
      separator = Separator(line);
      if (!SplitCsv(line, separator, fields)) {
        throw DataError(where + "unterminated quote");
      }
      if (HeaderColumns(fields, columns)) continue;
      columns = Columns();
    }
    if (!SplitCsv(line, separator, fields)) {
      throw DataError(where + "unterminated quote");
    }
    const std::string empty;
    auto field = [&](std::size_t i) -> const std::string& {
      return i < fields.size() ? fields[i] : empty;
    };
    const std::string& address = field(columns.address);
    // ETS lists its group ranges as 1/-/- and 1/2/-: no address.
    if (address.find('-') != std::string::npos) continue;
    GroupAddressEntry entry;
    AddressStyle style;
    if (!ParseGroupAddress(address, entry.raw, style)) {
      throw DataError(where + QuoteForTerminal(address.substr(0, 20)) +
                      " is not a group address");
    }
    if (!style_known) {
      map.style = style;
      style_known = true;
    }
    const std::string& dpt = field(columns.dpt);
    if (!dpt.empty()) {
      entry.dpt = MapDptId(dpt);
      if (entry.dpt.empty()) {
        throw DataError(where + QuoteForTerminal(dpt.substr(0, 20)) +
                        " is not a datapoint type");
      }
      entry.dpt_source = DptSource::kMap;
    }
    for (std::size_t column : columns.names) {
      if (!field(column).empty()) {
        entry.name = field(column);
        break;
      }
    }
    map.Add(std::move(entry));
  }
  if (in.bad()) throw DataError("cannot read " + label);
  return map;
}

AddressMap LoadCsvMap(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw DataError("cannot open the map " + EscapeForTerminal(path));
  return ReadCsvMap(file, path);
}

}  // namespace morvane_value
