// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading CSV maps.

#include "projects/csv_map.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <ios>
#include <string_view>
#include <vector>

#include "catalogue/datapoint_id.h"
#include "projects/limits.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/words.h"
#include "text/zeroed_table.h"

namespace morvane_value {
namespace {

// The fields of one line; quoted fields may hold the separator and "".
bool SplitCsv(const std::string& line, char separator,
              std::vector<std::string>* fields) {
  fields->clear();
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
      fields->push_back(std::string(TrimBlanks(field)));
      field.clear();
    } else {
      field += c;
    }
  }
  fields->push_back(std::string(TrimBlanks(field)));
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

// Whether address is how ETS lists a group range: 1/-/-, 1/2/- or 1/-.
bool IsGroupRange(std::string_view address) {
  std::size_t parts = 0;
  bool dash = false;
  while (true) {
    const std::size_t slash = address.find('/');
    const std::string_view part = address.substr(0, slash);
    const bool digits =
        !part.empty() && part.size() <= 5 &&
        part.find_first_not_of("0123456789") == std::string_view::npos;
    if (part == "-" && parts > 0) {
      dash = true;
    } else if (!digits || dash) {
      return false;
    }
    ++parts;
    if (slash == std::string_view::npos) break;
    address.remove_prefix(slash + 1);
  }
  return dash && parts <= 3;
}

bool IsAddressOrRange(const std::string& text) {
  std::uint16_t raw;
  AddressStyle style;
  return IsGroupRange(text) || ParseGroupAddress(text, &raw, &style);
}

// The separator of a map, from its first line: the first of tab, semicolon
// and comma that splits it into a header or into fields the first of which
// is an address; failing that the first of them that the line holds.
char Separator(const std::string& line) {
  std::vector<std::string> fields;
  Columns columns;
  for (char c : {'\t', ';', ','}) {
    if (line.find(c) == std::string::npos) continue;
    if (SplitCsv(line, c, &fields) &&
        (HeaderColumns(fields, columns) || IsAddressOrRange(fields[0]))) {
      return c;
    }
  }
  for (char c : {'\t', ';'}) {
    if (line.find(c) != std::string::npos) return c;
  }
  return ',';
}

// Reads the records of a map: lines ended by LF, CR LF or CR alone, a
// quoted field going on over line breaks (kept as LF).
class RecordReader {
 public:
  RecordReader(std::istream& in, const std::string& label)
      : _in(*in.rdbuf()), _label(label) {}

  // The next record, false at the end. Throws DataError for a record over
  // kMaxMapRecordBytes and for a map over kMaxMapLines.
  bool Next(std::string* record) {
    record->clear();
    _first_line = _next_line;
    bool quoted = false;
    int c = _in.sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof(); c = _in.sbumpc()) {
      if (_next_line > kMaxMapLines) {
        throw DataError(EscapeForTerminal(_label) + ": more than " +
                        std::to_string(kMaxMapLines) +
                        " lines, the most a map may have");
      }
      if (c == '\r' || c == '\n') {
        if (c == '\r' && _in.sgetc() == '\n') _in.sbumpc();
        ++_next_line;
        if (!quoted) return true;
        c = '\n';
      } else if (c == '"') {
        quoted = !quoted;
      }
      if (record->size() == kMaxMapRecordBytes) {
        throw DataError(
            EscapeForTerminal(_label) + " line " + std::to_string(_first_line) +
            ": a record of more than " + SizeText(kMaxMapRecordBytes) +
            ", the most a map's line may hold");
      }
      record->push_back(static_cast<char>(c));
    }
    return true;
  }

  // The line on which the record last read starts.
  unsigned long Line() const { return _first_line; }

 private:
  std::streambuf& _in;
  const std::string& _label;
  unsigned long _next_line = 1, _first_line = 1;
};

}  // namespace

AddressMap ReadCsvMap(std::istream& in, const std::string& label,
                      std::vector<std::string>* warnings) {
  AddressMap map;
  // The line of each address seen so far (0: none), for the warnings about
  // an address given twice.
  ZeroedTable<std::uint32_t> line_of;  // by address, once one is read
  unsigned long twice = 0;
  bool style_known = false;
  bool first = true;
  char separator = ',';
  Columns columns;
  std::vector<std::string> fields;
  // Added to the map in batches, each sorted once.
  constexpr std::size_t kBatch = 1 << 17;
  std::vector<GroupAddressEntry> batch;
  std::string line;
  RecordReader records(in, label);
  while (records.Next(&line)) {
    const unsigned long number = records.Line();
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (number == 1 &&
        (line.rfind("\xFF\xFE", 0) == 0 || line.rfind("\xFE\xFF", 0) == 0)) {
      throw DataError(EscapeForTerminal(label) +
                      " is UTF-16 text; export the map as UTF-8");
    }
    if (number == 1 && line.rfind("PK\x03\x04", 0) == 0) {
      throw DataError(EscapeForTerminal(label) +
                      ": this is an ETS project: use --project");
    }
    const std::string where =
        EscapeForTerminal(label) + " line " + std::to_string(number) + ": ";
    if (TrimBlanks(line).empty() || line[0] == '#') continue;
    if (first) {
      first = false;
      separator = Separator(line);
      if (!SplitCsv(line, separator, &fields)) {
        throw DataError(where + "unterminated quote");
      }
      if (HeaderColumns(fields, columns)) continue;
      columns = Columns();
    }
    if (!SplitCsv(line, separator, &fields)) {
      throw DataError(where + "unterminated quote");
    }
    const std::string empty;
    auto field = [&](std::size_t i) -> const std::string& {
      return i < fields.size() ? fields[i] : empty;
    };
    const std::string& address = field(columns.address);
    // ETS lists its group ranges as 1/-/- and 1/2/-: no address.
    if (IsGroupRange(address)) continue;
    GroupAddressEntry entry;
    AddressStyle style;
    if (!ParseGroupAddress(address, &entry.raw, &style)) {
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
    if (line_of.empty())
      line_of = ZeroedTable<std::uint32_t>(std::size_t{1} << 16);
    if (line_of[entry.raw] != 0 && warnings != nullptr &&
        ++twice <= kMaxMapWarnings) {
      warnings->push_back(
          where + EscapeForTerminal(address) + " is given on line " +
          std::to_string(line_of[entry.raw]) + " too (the later counts)");
    }
    line_of[entry.raw] = static_cast<std::uint32_t>(number);
    batch.push_back(std::move(entry));
    if (batch.size() == kBatch) {
      map.AddAll(std::move(batch));
      batch.clear();
    }
  }
  if (in.bad()) throw DataError("cannot read " + EscapeForTerminal(label));
  map.AddAll(std::move(batch));
  if (warnings != nullptr && twice > kMaxMapWarnings) {
    warnings->push_back(EscapeForTerminal(label) + ": " +
                        std::to_string(twice - kMaxMapWarnings) +
                        " more lines give an address given before");
  }
  return map;
}

AddressMap LoadCsvMap(const std::string& path,
                      std::vector<std::string>* warnings) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw DataError("cannot open the map " + EscapeForTerminal(path) +
                    SystemCause(errno));
  }
  try {
    return ReadCsvMap(file, path, warnings);
  } catch (const std::ios_base::failure&) {
    // The file buffer throws for a read that fails (a folder, say).
    const int cause = errno;
    throw DataError("cannot read " + EscapeForTerminal(path) +
                    SystemCause(cause));
  }
}

}  // namespace morvane_value
