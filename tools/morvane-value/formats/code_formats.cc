// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Codes of two ASCII letters: a language (234.001, ISO 639-1), a region
// (234.002, ISO 3166-1, "ZZ" for none) and a locale of both (231.001,
// language first). The codes are not case sensitive; decode shows, and
// encode sends, a language in lower case, as the KNX datapoint-type
// document asks of a sender, and a region in upper case.

#include "formats/families.h"
#include "formats/record_fields.h"
#include "formats/record_layout.h"

namespace morvane_value {
namespace {

constexpr Field kLanguage[] = {{"language", 0, 16, &kLanguageField}};
constexpr Field kRegion[] = {{"region", 0, 16, &kRegionField}};
constexpr Field kLocale[] = {{"language", 0, 16, &kLanguageField},
                             {"region", 16, 16, &kRegionField}};

constexpr Layout kLanguageLayout =
    MakeLayout(Format::kLanguageCode, 16, kLanguage);
constexpr Layout kRegionLayout = MakeLayout(Format::kRegionCode, 16, kRegion);
constexpr Layout kLocaleLayout = MakeLayout(Format::kLocale, 32, kLocale);

}  // namespace

const FormatRow kLanguageCodeFormat = RecordRow<kLanguageLayout>();
const FormatRow kRegionCodeFormat = RecordRow<kRegionLayout>();
const FormatRow kLocaleFormat = RecordRow<kLocaleLayout>();

}  // namespace morvane_value
