// Copyright (c) libmorvaneapi developers.

#include "commands/usage.h"

#ifndef MORVANE_VALUE_VERSION
#error "MORVANE_VALUE_VERSION is set by the build"
#endif

namespace morvane_value {

// One string built from adjacent literals, which the compiler joins without adding anything: every
// line needs its own \n, and a missing one runs two lines together. Quotes inside the text are
// escaped. The exit codes and value notations described here are promises to users and scripts, so
// a change to a parser, an option or an exit status has to be carried over by hand. For example,
// the flag words listed for 19.001 must match kFlagNames in calendar_formats.cc, and the words for
// 1.x follow what ParseBit in bit_formats.cc accepts.
const char kHelpText[] =
    "Usage: morvane-value [--json] decode DPT PAYLOAD\n"
    "       morvane-value [--json] decode DPT -\n"
    "       morvane-value [--json] encode DPT VALUE...\n"
    "       morvane-value list\n"
    "       morvane-value pdt-size NAME|CODE\n"
    "       morvane-value [--json] project FILE.knxproj | project --map FILE\n"
    "       morvane-value [--json] log [--project FILE | --map FILE] RECORDING\n"
    "       morvane-value --help | --version\n"
    "\n"
    "Decodes and encodes KNX group value payloads.\n"
    "\n"
    "  decode    print the value of PAYLOAD, hex bytes with or without\n"
    "            spaces, colons or 0x per byte (0C1A, \"0c 1a\", 0x0C:0x1A);\n"
    "            with -, decode one payload per line of standard input\n"
    "  encode    print the payload of VALUE as hex bytes (0C 1A); the\n"
    "            words of VALUE are joined with single spaces\n"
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
    "  --json    print one JSON object per value\n"
    "  --project FILE        an ETS project export (.knxproj)\n"
    "  --map FILE            a CSV of address,dpt[,name], or the group\n"
    "                        address CSV export of ETS\n"
    "  --password-file FILE  the password of a protected project, on the\n"
    "                        first line of FILE; else the environment\n"
    "                        variable MORVANE_PROJECT_PASSWORD\n"
    "  --        end of options: later words are operands\n"
    "\n"
    "DPT is a KNX datapoint type id (9.001) or a main type alone (9).\n"
    "Values: 1.x its two words, 0/1 or false/true; 2.x 'C V' (control\n"
    "bit and value); 3.x 'DIRECTION STEP' (increase 3); numbers with '.'\n"
    "as decimal point; 10.001 HH:MM:SS with an optional day name;\n"
    "11.001 YYYY-MM-DD; 19.001 YYYY-MM-DDTHH:MM:SS, then an optional day\n"
    "name and flags F WD NWD NY ND NDoW NT SUTI CLQ; 16.x text of up to\n"
    "14 bytes (16.000 ASCII, 16.001 ISO-8859-1 from UTF-8).\n"
    "\n"
    "Exit status: 0 success, 1 bad payload or value (with -: any bad\n"
    "line; log: any bad record; project: an unreadable project or a\n"
    "wrong password), 2 usage error (unknown command, option or type).\n";

// The macro is joined to the preceding literal at compile time, so the build has to define it as a
// quoted string; a bare number would not compile. The #error above catches a build that does not
// define it at all. Unlike kHelpText, this text has no newline at its end, so whoever prints it
// has to supply one if the line is to be ended.
const char kVersionText[] = "morvane-value " MORVANE_VALUE_VERSION;

}  // namespace morvane_value
