// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// discover [--interface NAME] [--timeout SECONDS]: the KNXnet/IP servers
// that answer a search (telegrams/knxnetip_discovery.h), one line each:
// name, control endpoint, individual address, medium, service families,
// MAC address; as JSON one object each, with the versions of the families
// and what else the server said of itself; as CSV a row each.

#include <cstdio>
#include <ostream>
#include <string>

#include "commands/bus_commands.h"
#include "commands/bus_operands.h"
#include "telegrams/address.h"
#include "telegrams/knxnetip_discovery.h"
#include "text/csv.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/json_writer.h"

namespace morvane_value {
namespace {

// RunDiscover does not go through ParseBusOperands, so it needs its own default beside the equal
// one in BusOperands::timeout_ms.
constexpr int kDefaultTimeoutMs = 3000;

// Two uppercase digits a byte, with the separator only between bytes: 0, 27, 44 and ":" give
// 00:1B:2C. A size of 0 gives an empty string.
std::string HexBytes(const unsigned char* bytes, std::size_t size,
                     const char* separator) {
  std::string out;
  // Two digits and the terminating null; an unsigned char needs no more than two.
  char pair[3];
  for (std::size_t i = 0; i < size; ++i) {
    if (i != 0) out += separator;
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    out += pair;
  }
  return out;
}

std::string MacText(const KnxnetIpServer& server) {
  return HexBytes(server.mac_address.data(), server.mac_address.size(), ":");
}

// The manufacturer's two bytes, a colon, the other four: 0001:02030405.
std::string SerialText(const KnxnetIpServer& server) {
  const unsigned char* s = server.serial_number.data();
  return HexBytes(s, 2, "") + ":" + HexBytes(s + 2, 4, "");
}

// Joins the names with a comma and a space, and is empty for a server without families: AppendText
// then puts a dash, AppendCsv leaves the field empty.
std::string FamiliesText(const KnxnetIpServer& server) {
  std::string out;
  for (const KnxnetIpServiceFamily& family : server.families) {
    if (!out.empty()) out += ", ";
    out += KnxnetIpFamilyName(family.id);
  }
  return out;
}

std::string EndpointText(const KnxnetIpServer& server) {
  return FormatIpv4(server.control.ip) + ":" +
         std::to_string(server.control.port);
}

// Six columns separated by tabs. The name is escaped because it comes from a device's answer and
// may hold control characters; a dash stands for an empty name or family list, so no column is
// blank.
void AppendText(const KnxnetIpServer& server, std::string* out) {
  const std::string name = EscapeForTerminal(KnxnetIpServerName(server));
  const std::string families = FamiliesText(server);
  *out += name.empty() ? "-" : name;
  *out += '\t';
  *out += EndpointText(server);
  *out += '\t';
  *out += FormatIndividualAddress(server.individual_address);
  *out += '\t';
  *out += KnxMediumName(server.medium);
  *out += '\t';
  *out += families.empty() ? "-" : families;
  *out += '\t';
  *out += MacText(server);
  *out += '\n';
}

// The name goes in without EscapeForTerminal, unlike in the text and CSV forms, so a reader of the
// JSON gets it as the server gave it.
void AppendJson(const KnxnetIpServer& server, std::string* out) {
  JsonObject object(out);
  object.StringOrNull("name", KnxnetIpServerName(server))
      .String("address", FormatIpv4(server.control.ip))
      .Integer("port", server.control.port)
      .String("individual_address",
              FormatIndividualAddress(server.individual_address))
      .String("medium", KnxMediumName(server.medium));
  // The array is written by hand into the string that Member returns, so it must be complete,
  // closing bracket included, before object gets its next member.
  std::string* families = object.Member("services");
  families->push_back('[');
  for (std::size_t i = 0; i < server.families.size(); ++i) {
    if (i != 0) families->push_back(',');
    JsonObject family(families);
    family.String("family", KnxnetIpFamilyName(server.families[i].id))
        .Integer("id", server.families[i].id)
        .Integer("version", server.families[i].version);
    // Ends the inner object before the next comma or the closing bracket is appended to the same
    // string.
    family.Close();
  }
  families->push_back(']');
  // Of the status byte only the lowest bit counts here: 0x01 and 0x03 give programming mode true,
  // 0x02 gives false.
  object.String("mac_address", MacText(server))
      .String("serial_number", SerialText(server))
      .String("multicast_address", FormatIpv4(server.multicast_address))
      .Bool("programming_mode", (server.status & 0x01) != 0)
      .Integer("project_installation", server.project_installation);
  object.Close();
  out->push_back('\n');
}

// The order of the fields must match the header row in RunDiscover; a column added here needs its
// name there.
void AppendCsv(const KnxnetIpServer& server, std::string* out) {
  AppendCsvField(EscapeForTerminal(KnxnetIpServerName(server)), out);
  *out += ',';
  *out += FormatIpv4(server.control.ip);
  *out += ',';
  *out += std::to_string(server.control.port);
  *out += ',';
  *out += FormatIndividualAddress(server.individual_address);
  *out += ',';
  *out += KnxMediumName(server.medium);
  *out += ',';
  // With two or more families the text holds commas itself, so it goes through AppendCsvField; the
  // numeric fields are appended directly.
  AppendCsvField(FamiliesText(server), out);
  *out += ',';
  *out += MacText(server);
  *out += kCsvRowEnd;
}

// "3 s", "0.5 s".
std::string Seconds(int ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", ms / 1000.0);
  return text;
}

}  // namespace

// Checks the options before it searches, so a usage error sends nothing. Results go to out first,
// then the counts of left-out answers to err, and only then does an empty result throw.
Outcome RunDiscover(const Invocation& invocation, Streams& streams) {
  if (!invocation.operands.empty()) {
    throw UsageError("discover takes no operands, not " +
                     QuoteForTerminal(invocation.operands[0]));
  }
  if (invocation.json && invocation.csv) {
    throw UsageError("give --json or --csv, not both");
  }
  const int timeout_ms = invocation.timeout.empty()
                             ? kDefaultTimeoutMs
                             : ParseTimeoutSeconds(invocation.timeout);
  const KnxnetIpSearch search = SearchKnxnetIpServers(invocation.interface_name,
                                                      timeout_ms, streams.stop);
  std::string out;
  // With no server there is no header row either, so out stays empty when the command ends in a
  // DataError.
  if (invocation.csv && !search.servers.empty()) {
    out += "name,address,port,individual_address,medium,services,mac_address";
    out += kCsvRowEnd;
  }
  for (const KnxnetIpServer& server : search.servers) {
    if (invocation.json) {
      AppendJson(server, &out);
    } else if (invocation.csv) {
      AppendCsv(server, &out);
    } else {
      AppendText(server, &out);
    }
  }
  // Flushed before anything goes to err, so that on a shared terminal the servers come ahead of
  // the remarks about them.
  streams.out << out;
  streams.out.flush();
  // Stands before the check for no servers, so the user also learns of unreadable answers when
  // nothing else came.
  if (search.malformed != 0) {
    streams.err << "morvane-value: " << search.malformed
                << (search.malformed == 1 ? " answer was" : " answers were")
                << " no search response and left out (the last "
                << search.last_malformed << ")\n";
  }
  if (search.beyond != 0) {
    streams.err << "morvane-value: " << search.beyond
                << " more servers answered than the " << kKnxnetIpMaxServers
                << " shown\n";
  }
  // A stop is an error only while no server has answered; with at least one found, the list is
  // printed and the outcome is kDone.
  if (search.servers.empty()) {
    if (search.stopped) {
      throw DataError("stopped before a KNXnet/IP server answered");
    }
    throw DataError("no KNXnet/IP server answered within " +
                    Seconds(timeout_ms) + " (the search went out from " +
                    search.sent_from + ")");
  }
  return Outcome::kDone;
}

}  // namespace morvane_value
