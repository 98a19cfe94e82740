// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The texts of --help and --version. A new command adds its synopsis line
// and a paragraph here, beside its row in commands/dispatch.cc.

#include "commands/usage.h"

#ifndef MORVANE_VALUE_VERSION
#error "MORVANE_VALUE_VERSION is set by the build"
#endif

namespace morvane_value {

const char kHelpText[] =
    "Usage: morvane-value [--json] decode DPT PAYLOAD\n"
    "       morvane-value [--json] decode DPT -\n"
    "       morvane-value [--json] encode DPT VALUE...\n"
    "       morvane-value [--json] encode DPT -\n"
    "       morvane-value [--json] list\n"
    "       morvane-value pdt-size NAME|CODE\n"
    "       morvane-value [--json] project FILE.knxproj | project --map FILE\n"
    "       morvane-value [--json] log [--project FILE | --map FILE] RECORDING\n"
    "       morvane-value -h | --help | --version\n"
    "\n"
    "Decodes and encodes KNX group value payloads.\n"
    "\n"
    "  decode    print the value of PAYLOAD, hex bytes with or without\n"
    "            spaces, colons or 0x per byte (0C1A, \"0c 1a\", 0x0C:0x1A)\n"
    "  encode    print the payload of VALUE as hex bytes (0C 1A); the\n"
    "            words of VALUE are joined with single spaces\n"
    "  -         one payload or value per line of standard input; empty\n"
    "            lines and lines starting with # are skipped, a bad line\n"
    "            is reported with its number and the others still done\n"
    "  list      print every datapoint type with id, name, unit and size\n"
    "  pdt-size  print the size in bytes of a property datatype, by name\n"
    "            (PDT_DATE_TIME) or code (15, 0x0F)\n"
    "  project   print the group addresses of an ETS 4, 5 or 6 project\n"
    "            export: address in the project's style, datapoint type\n"
    "            (- for none) and name\n"
    "  log       decode every telegram of a recording (- for standard\n"
    "            input): an ETS group or bus monitor export (XML), knxd's\n"
    "            bus monitor text (knxtool vbusmonitor1), or lines of cEMI\n"
    "            or TP1 frame hex; types and names from --project or --map\n"
    "\n"
    "  --json                one JSON object per value (with \"line\" for\n"
    "                        lines of standard input), per datapoint type\n"
    "                        for list, per line for project and log\n"
    "  --project FILE        an ETS project export (.knxproj)\n"
    "  --map FILE            a CSV of address,dpt[,name], or the group\n"
    "                        address CSV export of ETS\n"
    "  --password-file FILE  the password of a protected project, on the\n"
    "                        first line of FILE; else the environment\n"
    "                        variable MORVANE_PROJECT_PASSWORD\n"
    "  --                    end of options: later words are operands\n"
    "\n"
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
    "wrong password), 2 usage error (unknown command, option or type),\n"
    "70 internal error.\n";

const char kVersionText[] = "morvane-value " MORVANE_VALUE_VERSION;

}  // namespace morvane_value
