// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// project FILE.knxproj (or project --map FILE): the group addresses, one
// per line sorted by address, in the project's own style, with datapoint
// type and name. Nothing is printed unless the whole project was read.

#include <ostream>
#include <string>

#include "commands/commands.h"
#include "commands/record_options.h"
#include "projects/address_map.h"
#include "text/csv.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/json_writer.h"

namespace morvane_value {

// Loads group addresses from a project or a map file and prints them as CSV, JSON or tab-separated
// text. The rows gather in one string that is written after the loop, so an exception on the way
// leaves the output untouched. An empty result still counts as done.
Outcome RunProject(const Invocation& invocation, Streams& streams) {
  AddressMapSource source;
  source.password_file = invocation.password_file;
  // A lone operand without --map or --map without operands passes; both together, neither, or two
  // operands end in the UsageError before anything is loaded.
  if (invocation.operands.size() == 1 && invocation.map.empty()) {
    source.project_path = invocation.operands[0];
  } else if (invocation.operands.empty() && !invocation.map.empty()) {
    source.map_path = invocation.map;
  } else {
    throw UsageError("project needs one FILE.knxproj (or --map FILE alone)");
  }
  const RecordForm form = RecordFormOf(invocation);
  const AddressMap map = LoadAddressMap(source);
  std::string out;
  // The header does not depend on the entries, so an empty map still gives this one row.
  if (form == RecordForm::kCsv) {
    out.append("address,dpt,name");
    out.append(kCsvRowEnd);
  }
  for (const GroupAddressEntry& e : map.Entries()) {
    const std::string address = FormatGroupAddress(e.raw, map.style);
    if (form == RecordForm::kCsv) {
      AppendCsvField(address, &out);
      out += ',';
      AppendCsvField(e.dpt, &out);
      out += ',';
      AppendCsvField(EscapeForTerminal(e.name), &out);
      out.append(kCsvRowEnd);
    } else if (form == RecordForm::kJson) {
      const char* dpt_source = DptSourceName(e.dpt_source);
      JsonObject(&out)
          .String("address", address)
          .Integer("raw", e.raw)
          .StringOrNull("dpt", e.dpt)
          .StringOrNull("dpt_source", dpt_source ? dpt_source : "")
          .String("name", e.name)
          .Close();
      out += '\n';
    } else {
      // A missing type becomes "-", which keeps three fields on the line.
      out += address + '\t' + (e.dpt.empty() ? "-" : e.dpt) + '\t' +
             EscapeForTerminal(e.name) + '\n';
    }
  }
  streams.out << out;
  // Just one of the two paths was set above, so the note names that one; it goes to err to keep
  // out free for rows.
  if (map.Entries().empty()) {
    streams.err << "morvane-value: note: "
                << EscapeForTerminal(source.project_path.empty()
                                         ? source.map_path
                                         : source.project_path)
                << " has no group addresses\n";
  }
  return Outcome::kDone;
}

}  // namespace morvane_value
