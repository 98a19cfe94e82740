// Copyright (c) libmorvaneapi developers.
//
// The commands of morvane-value. Each writes its result lines to out only
// once they are complete, so a failing payload or value leaves out
// untouched; each returns the exit status or throws UsageError or
// DataError.

#ifndef MORVANE_VALUE_COMMANDS_H_
#define MORVANE_VALUE_COMMANDS_H_

#include <iosfwd>

#include "arguments.h"

namespace morvane_value {

// decode DPT PAYLOAD, or decode DPT - over the lines of in: each bad line
// is reported on err with its number, the others are decoded, and the
// status is kExitBadData if any line was bad.
int RunDecode(const Invocation& invocation, std::istream& in, std::ostream& out,
              std::ostream& err);

int RunEncode(const Invocation& invocation, std::ostream& out);

int RunList(std::ostream& out);

int RunPdtSize(const Invocation& invocation, std::ostream& out);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_H_
