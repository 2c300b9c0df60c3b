/*
 * Turns a glyph's character code into the text used in its symbol name, falling back to the
 * decimal number where no usable character results.
 */
#include "model/import/glyph_names.h"

#include "util/ansi.h"
#include "util/utf.h"

namespace kvx {

std::string GlyphLabel(uint16_t code, bool unicodeCodes)
{
    if (code == ' ') return "space";
    if (code < 32 || (code >= 128 && code < 256)) return std::to_string(code);
    char16_t unit = char16_t(code);
    if (code > 0xFF && !unicodeCodes) {
        // 0x82A0 splits into the bytes 0x82 and 0xA0.
        const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
        unit = AnsiFirstWideChar(std::string_view(bytes, 2));
    }
    // A lone surrogate half has no UTF-8 form.
    if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) return std::to_string(code);
    return WideToNativeUtf8(std::u16string_view(&unit, 1));
}

} // namespace kvx
