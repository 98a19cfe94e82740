// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// --help from the command table: the usage lines from each row's synopsis,
// a paragraph per row and per option, wrapped to the width of a terminal.
// Only what belongs to no row is written out here.

#include "cli/usage.h"

#include <algorithm>
#include <cstring>

#ifndef MORVANE_VALUE_VERSION
#error "MORVANE_VALUE_VERSION is set by the build"
#endif

namespace morvane_value {
namespace {

// The longest line of a paragraph of --help, and of a usage line.
constexpr std::size_t kParagraphWidth = 69;
constexpr std::size_t kUsageWidth = 79;

constexpr char kProgram[] = "morvane-value ";
constexpr char kUsage[] = "Usage: ";
constexpr char kEndOfOptions[] = "end of options: later words are operands";

const char kSummary[] = "Decodes and encodes KNX group value payloads.\n";

const char kTypesAndStatuses[] =
    "DPT is a KNX datapoint type id (9.001, 9.1) or a main type alone (9).\n"
    "encode takes what decode prints, unit included (21.00 °C). Values:\n"
    "  1.x, 20.x, 23.x  their names (on, comfort) or codes (1); codes\n"
    "                   without a name print and encode as 'reserved N'\n"
    "  2.x 'C V' (control bit and value: 1 on); 3.x 'DIRECTION STEP'\n"
    "  (increase 3); numbers with '.' as decimal point; 9.x also\n"
    "  'invalid', 14.x also nan, inf, -inf\n"
    "  10.001 HH:MM:SS with an optional day name; 11.001 YYYY-MM-DD;\n"
    "  19.001 YYYY-MM-DDTHH:MM:SS, then an optional day name and flags\n"
    "  F WD NWD NY ND NDoW NT SUTI CLQ\n"
    "  21.x, 22.x  the names of the set flags, separated by commas, or none\n"
    "  4.x, 16.x, 28.001  text (16.000 ASCII, 16.001 ISO-8859-1, 28.001\n"
    "                   UTF-8); control characters as \\n \\r \\t \\xNN,\n"
    "                   invisible ones as \\uNNNN, a backslash as \\\\\n"
    "  several fields (6.020, 15.000, 18.001, 232.600, 235.001, 242.600,\n"
    "  251.600 ...)  NAME=VALUE words, e.g. 'red=255 green=128 blue=0'\n"
    "\n"
    "Output never carries raw control characters from a payload.\n"
    "Exit status: 0 success, 1 bad payload or value (with -: any bad\n"
    "line; log: any bad record; project: an unreadable project or a\n"
    "wrong password; monitor, write, read: knxd not reachable or gone,\n"
    "no response in time; discover: no server answering in time), 2\n"
    "usage error (unknown command, option or type), 70 internal error.\n";

const char kSeeHelp[] =
    "morvane-value --help shows every command, the values of each type\n"
    "and the exit statuses.\n";

// Where the word of text starting at i ends: at the next space, but a
// short parenthesis ("(- for none)") is one word, and so is a bracket of a
// usage line ("[--project FILE | --map FILE]") when brackets is set.
std::size_t WordEnd(const std::string& text, std::size_t i, bool brackets) {
  constexpr std::size_t kShortParenthesis = 16;
  std::size_t end = i;
  if (text[i] == '(') {
    const std::size_t close = text.find(')', i);
    if (close != std::string::npos && close - i < kShortParenthesis) {
      end = close;
    }
  }
  int depth = 0;
  for (; end < text.size() && (text[end] != ' ' || depth > 0); ++end) {
    if (brackets && text[end] == '[') ++depth;
    if (brackets && text[end] == ']') --depth;
  }
  return end;
}

// Appends text from column indent on, as many words a line as fit in
// width columns; each further line begins with indent spaces.
void AppendWrapped(const std::string& text, std::size_t indent,
                   std::size_t width, bool brackets, std::string* out) {
  std::size_t column = indent;
  std::size_t i = text.find_first_not_of(' ');
  bool first = true;
  while (i != std::string::npos) {
    const std::size_t end = WordEnd(text, i, brackets);
    const std::size_t length = end - i;
    if (!first && column + 1 + length > width) {
      *out += '\n';
      out->append(indent, ' ');
      column = indent;
    } else if (!first) {
      *out += ' ';
      ++column;
    }
    out->append(text, i, length);
    column += length;
    first = false;
    i = text.find_first_not_of(' ', end);
  }
  *out += '\n';
}

// "  TERM      text..." with the text from column indent on.
void AppendParagraph(const std::string& term, const char* text,
                     std::size_t indent, std::string* out) {
  *out += "  " + term;
  out->append(indent - 2 - term.size(), ' ');
  AppendWrapped(text, indent, kParagraphWidth, false, out);
}

// The usage lines of row, the first after "Usage: " when first.
void AppendUsage(const CommandRow& row, bool first, std::string* out) {
  const std::size_t indent = std::strlen(kUsage) + std::strlen(kProgram);
  for (const char* form : row.synopsis) {
    *out += first ? kUsage : std::string(std::strlen(kUsage), ' ');
    first = false;
    // The flags stand in front: [--json].
    std::string line;
    for (const Option* option : row.options) {
      if (option->value == nullptr) {
        line += std::string("[") + option->name + "] ";
      }
    }
    line += row.name;
    if (*form != '\0') line += std::string(" ") + form;
    *out += kProgram;
    AppendWrapped(line, indent, kUsageWidth, true, out);
  }
}

std::string OptionTerm(const Option& option) {
  std::string term = option.name;
  if (option.value != nullptr) term += std::string(" ") + option.value;
  return term;
}

// Where the paragraphs of the commands and of the options start: two
// columns after the longest term of the table.
struct Columns {
  std::size_t command;
  std::size_t option;
};

Columns ColumnsOf(const CommandTable& table) {
  std::size_t command = 0;
  for (const CommandRow* row = table.begin; row != table.end; ++row) {
    command = std::max(command, std::strlen(row->name));
    if (row->note != nullptr) {
      command = std::max(command, std::strlen(row->note->term));
    }
  }
  std::size_t option = std::strlen("--");
  for (const Option* o : table.options) {
    option = std::max(option, OptionTerm(*o).size());
  }
  return {2 + command + 2, 2 + option + 2};
}

void AppendOptions(std::initializer_list<const Option*> options,
                   std::size_t column, std::string* out) {
  for (const Option* option : options) {
    AppendParagraph(OptionTerm(*option), option->help, column, out);
  }
  AppendParagraph("--", kEndOfOptions, column, out);
}

}  // namespace

std::string HelpText(const CommandTable& table) {
  const Columns columns = ColumnsOf(table);
  std::string out;
  for (const CommandRow* row = table.begin; row != table.end; ++row) {
    AppendUsage(*row, row == table.begin, &out);
  }
  const std::string margin(std::strlen(kUsage), ' ');
  out += margin + kProgram + "-h | --help | --version\n";
  out += margin + kProgram + "COMMAND --help\n\n";
  out += kSummary;
  out += '\n';
  for (const CommandRow* row = table.begin; row != table.end; ++row) {
    AppendParagraph(row->name, row->description, columns.command, &out);
    // A shared note follows the last row it belongs to.
    const CommandRow* next = row + 1;
    if (row->note != nullptr &&
        (next == table.end || next->note != row->note)) {
      AppendParagraph(row->note->term, row->note->text, columns.command, &out);
    }
  }
  out += '\n';
  AppendOptions(table.options, columns.option, &out);
  out += '\n';
  out += kTypesAndStatuses;
  return out;
}

std::string CommandHelpText(const CommandTable& table, const CommandRow& row) {
  const Columns columns = ColumnsOf(table);
  std::string out;
  AppendUsage(row, true, &out);
  out += '\n';
  AppendParagraph(row.name, row.description, columns.command, &out);
  if (row.note != nullptr) {
    AppendParagraph(row.note->term, row.note->text, columns.command, &out);
  }
  out += '\n';
  AppendOptions(row.options, columns.option, &out);
  out += '\n';
  out += kSeeHelp;
  return out;
}

const char kVersionText[] = "morvane-value " MORVANE_VALUE_VERSION;

}  // namespace morvane_value
