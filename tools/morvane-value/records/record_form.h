// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The forms records are printed in: text for people, one JSON object per
// line, or CSV rows after a header row.

#ifndef MORVANE_VALUE_RECORDS_RECORD_FORM_H_
#define MORVANE_VALUE_RECORDS_RECORD_FORM_H_

namespace morvane_value {

enum class RecordForm { kText, kJson, kCsv };

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_RECORD_FORM_H_
