// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The shortest decimal text of a float that reads back as the same float,
// written as std::to_chars(first, last, value) writes it: the fewest
// significant digits, of those the one nearest the float (ties to an even
// last digit); plain ("20.5", "0.001", "1234567936") or with an exponent
// ("1e+06", "-1.17549435e-38"), whichever is shorter, plain on a tie. The
// float's 14.x values are written for every telegram of a recording, and
// to_chars spends most of its time on what a double needs.

#ifndef MORVANE_VALUE_TEXT_SHORTEST_FLOAT_H_
#define MORVANE_VALUE_TEXT_SHORTEST_FLOAT_H_

#include <cstddef>

namespace morvane_value {

// The room WriteShortestFloat needs: the text has at most 15 characters
// ("-1.17549435e-38"), put together from copies of fixed size that may
// write further.
inline constexpr std::size_t kShortestFloatRoom = 32;

// Writes a finite float at out, which has room for kShortestFloatRoom, and
// returns the end of its text.
char* WriteShortestFloat(float value, char* out);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_SHORTEST_FLOAT_H_
