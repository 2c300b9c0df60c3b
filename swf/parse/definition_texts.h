// Property texts of font, text and button records: characters of font
// codes, code tables, encodings, languages, colours, button states and
// button sounds.
#pragma once

#include "swf/parse/parsed_fonts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

// The character of a font code as UTF-8; empty for code 0. From SWF 6 a code
// is a UTF-16 unit; below, a code below 256 is one byte of the legacy code
// page and a wider one a high and a low byte of it.
std::string FontCodeCharacter(uint16_t code, bool wideCodes, uint8_t swfVersion);

// Every code in glyph order: "[0x0041, 'A'] [0x0042, 'B'] ".
std::string FontCodeListText(const FontCodeTable& table, uint8_t swfVersion);
// The codes in rising order, runs of consecutive codes joined:
// "[0x41-0x43, 'A'-'C'] [0x58, 'X'] ".
std::string FontCodeRunsText(const FontCodeTable& table, uint8_t swfVersion);

// "ANSI", "ShiftJIS", the small-text text from SWF 7 ("Unicode" below) or
// "None"; a font record's small-text text is "None(SmallText)", a font info
// record's "(SmallText)".
std::string FontEncodingText(bool ansi, bool shiftJis, bool smallText, bool fontRecord, uint8_t swfVersion);

// "2(Japanese)"; codes from 6 on without a name.
std::string LanguageCodeText(uint8_t code);

// "yes" or "no", the texts of the flag properties.
const char* YesNo(bool value);

// "ARGB(ffff0000)", the hexadecimal right-aligned in eight places.
std::string ArgbText(uint32_t argb);

// "Up Over" for the up and over bits of a button record's flags.
std::string ButtonStateText(uint8_t flags);
// The name of the sound played on a button's state change, by its index (0 to 3).
std::string_view ButtonSoundName(unsigned state);

} // namespace kvx
