// The record codes fuzz_definition_records reads, indexed by its first byte.
#pragma once

#include "swf/records/tag_code.h"

#include <cstdint>
#include <iterator>

namespace kvx {

namespace fuzz {

// Shapes, morph shapes, fonts and their records, texts and buttons.
inline constexpr uint16_t kDefinitionCodes[] = {
    TagCode::DefineShape,     TagCode::DefineShape2,      TagCode::DefineShape3,    TagCode::DefineShape4,
    TagCode::DefineMorphShape, TagCode::DefineMorphShape2, TagCode::DefineFont,      TagCode::DefineFontInfo,
    TagCode::DefineFontInfo2, TagCode::DefineFont2,       TagCode::DefineFont3,     TagCode::DefineFont4,
    TagCode::DefineFontName,  TagCode::CsmTextSettings,   TagCode::DefineText,      TagCode::DefineText2,
    TagCode::DefineEditText,  TagCode::DefineButton,      TagCode::DefineButton2,   TagCode::DefineButtonSound,
    TagCode::DefineButtonCxform};
inline constexpr unsigned kDefinitionCodeCount = unsigned(std::size(kDefinitionCodes));
// The first byte also picks the version: 4 + byte / code count % 12.
inline constexpr unsigned kFirstVersion = 4;
inline constexpr unsigned kVersionCount = 12;

} // namespace fuzz

} // namespace kvx
