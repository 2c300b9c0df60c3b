/*
 * Builds display texts from raw codes, flags and indexes of font, text and button records. The two
 * font code tables share FontCodeCharacter for the character and CodeHex for the number, so both
 * follow the same SWF version and code width rules. Nothing is kept between calls.
 */
#include "swf/parse/definition_texts.h"

#include "util/ansi.h"
#include "util/utf.h"

#include <charconv>
#include <vector>

namespace kvx {

namespace {

// Indexed by language code, so the order matters.
constexpr std::string_view kLanguageNames[] = {
    "unknown", "Latin", "Japanese", "Korean", "Simplified Chinese", "Traditional Chinese",
};

struct ButtonState {
    uint8_t flag;
    std::string_view text;
};
constexpr ButtonState kButtonStates[] = {
    {0x01, "Up "}, {0x02, "Over "}, {0x04, "Down "}, {0x08, "Hit "},
};

// By state index; the spelling is the one the program has always shown.
constexpr std::string_view kButtonSoundNames[] = {
    "over to idle ", "idel to over ", "over to down ", "down to over ",
};

// Lower-case hexadecimal, zero-filled to the width.
std::string Hex(uint32_t value, size_t width)
{
    // Eight digits hold the largest 32-bit value, so the conversion cannot run out of room.
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    std::string text(digits, end);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string CodeHex(uint16_t code, bool wideCodes)
{
    return "0x" + Hex(code, wideCodes ? 4 : 2);
}

} // namespace

std::string FontCodeCharacter(uint16_t code, bool wideCodes, uint8_t swfVersion)
{
    if (code == 0) return {};
    if (swfVersion >= 6) {
        const char16_t unit = code;
        return WideToUtf8String(std::u16string_view(&unit, 1));
    }
    std::string bytes;
    // The high byte goes first: wide code 0x8341 becomes bytes 83 41, while 0x0041 becomes just
    // 41. Zero bytes are skipped, which keeps NULs out of the text.
    if (wideCodes && code > 0xFF) bytes += char(code >> 8);
    if ((code & 0xFF) != 0) bytes += char(code & 0xFF);
    return AnsiToUtf8(bytes);
}

// Keeps the table's order and repeats duplicates, unlike FontCodeRunsText.
std::string FontCodeListText(const FontCodeTable& table, uint8_t swfVersion)
{
    std::string text;
    for (const uint16_t code : table.codes)
        text += "[" + CodeHex(code, table.wideCodes) + ", '" + FontCodeCharacter(code, table.wideCodes, swfVersion) +
                "'] ";
    return text;
}

std::string FontCodeRunsText(const FontCodeTable& table, uint8_t swfVersion)
{
    // One flag per possible 16-bit code both sorts the codes and merges duplicates.
    std::vector<bool> present(0x10000);
    for (const uint16_t code : table.codes) present[code] = true;
    // In a narrow table, codes above 0xFF are not listed.
    const uint32_t last = table.wideCodes ? 0xFFFF : 0xFF;
    const auto character = [&](uint32_t code) {
        return FontCodeCharacter(uint16_t(code), table.wideCodes, swfVersion);
    };
    std::string text;
    for (uint32_t code = 0; code <= last; ++code) {
        if (!present[code]) continue;
        // For codes 41, 42, 43 and 58 (hex), the inner loop moves from 41 to 43 and writes one
        // run; the outer loop resumes at 44. The `code < last` test keeps `code + 1` inside the
        // flags when a run reaches 0xFFFF.
        const uint32_t first = code;
        while (code < last && present[code + 1]) ++code;
        if (first == code) {
            text += "[" + CodeHex(uint16_t(code), table.wideCodes) + ", '" + character(code) + "'] ";
        } else {
            text += "[" + CodeHex(uint16_t(first), table.wideCodes) + "-" + CodeHex(uint16_t(code), table.wideCodes) +
                    ", '" + character(first) + "'-'" + character(code) + "'] ";
        }
    }
    return text;
}

// The order of the tests is the precedence: ansi hides shiftJis, which hides smallText. The
// version matters only for small text.
std::string FontEncodingText(bool ansi, bool shiftJis, bool smallText, bool fontRecord, uint8_t swfVersion)
{
    if (ansi) return "ANSI";
    if (shiftJis) return "ShiftJIS";
    if (!smallText) return "None";
    if (swfVersion < 7) return "Unicode";
    return fontRecord ? "None(SmallText)" : "(SmallText)";
}

std::string LanguageCodeText(uint8_t code)
{
    std::string text = std::to_string(code);
    if (code < std::size(kLanguageNames)) text += "(" + std::string(kLanguageNames[code]) + ")";
    return text;
}

const char* YesNo(bool value)
{
    return value ? "yes" : "no";
}

std::string ArgbText(uint32_t argb)
{
    std::string digits = Hex(argb, 0);
    // Hex returns one to eight digits, so the padding count cannot go below zero; 0xff00 gets four
    // spaces in front.
    return "ARGB(" + std::string(8 - digits.size(), ' ') + digits + ")";
}

std::string ButtonStateText(uint8_t flags)
{
    std::string text;
    for (const ButtonState& state : kButtonStates)
        if (flags & state.flag) text += state.text;
    // Each state text ends in a space, so the last one is dropped: flags 0x05 give "Up Down".
    // Flags with none of the four bits give an empty text.
    if (!text.empty()) text.pop_back();
    return text;
}

std::string_view ButtonSoundName(unsigned state)
{
    // The names keep their trailing space, and an index past the table gives an empty view.
    return state < std::size(kButtonSoundNames) ? kButtonSoundNames[state] : std::string_view();
}

} // namespace kvx
