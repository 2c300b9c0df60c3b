// The information page's properties of font records, made from their typed
// values. Strings of the movie come already turned into UTF-8.
#pragma once

#include "swf/parse/parsed_fonts.h"

#include <cstdint>
#include <string_view>

namespace kvx {

class CSWFTag;

struct DefineFont2Record;
struct DefineFontInfoRecord;
struct DefineFont4Record;
struct DefineFontNameRecord;
struct CsmTextSettingsRecord;

// Name, encoding, style flags, the language from SWF 6 and "Glyphs Count";
// then, once the codes are known, "Code Table" (for a font of glyphs) and
// the layout's ascent, descent and leading.
void AddFontProperties(CSWFTag& font, const DefineFont2Record& record, std::string_view name, uint8_t swfVersion);
// What a DefineFontInfo tells of its font, given the font's codes.
void AddFontInfoProperties(CSWFTag& font, const DefineFontInfoRecord& info, std::string_view name,
                           const FontCodeTable& codes, uint8_t swfVersion);
void AddFontProperties(CSWFTag& record, const DefineFont4Record& font, std::string_view name);
void AddFontNameProperties(CSWFTag& record, const DefineFontNameRecord& font, std::string_view name,
                           std::string_view copyright);
// Added to the text the settings are for.
void AddCsmTextSettingsProperties(CSWFTag& text, const CsmTextSettingsRecord& settings);

} // namespace kvx
