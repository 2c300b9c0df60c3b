/*
 * Converts between UTF-16 units and wxString, whose wchar_t is taken to hold a whole code point.
 * The UTF-8 functions for the program's own encoding go through the same two conversions, while
 * the Ansi pair uses wxString's standard UTF-8.
 */
#include "appui/wx_text.h"

#include "util/utf.h"

#include <cstring>

namespace kvx {

wxString ToWx(std::u16string_view text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i consumes the low half.
        // The bounds test keeps a high half at the very end from reading past the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        wide.push_back(static_cast<wchar_t>(c));
    }
    return wxString(wide);
}

std::u16string FromWx(const wxString& text)
{
    std::u16string out;
    out.reserve(text.length());
    for (wxUniChar uc : text) {
        const char32_t c = uc.GetValue();
        if (c >= 0x10000) {
            // The reverse: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and
            // lower ten bits 0x200 give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

wxString Utf8ToCString(const char* bytes)
{
    if (!bytes) return {};
    const auto wide = Utf8ToWide(bytes, std::strlen(bytes));
    return wide ? kvx::ToWx(wide.get()) : wxString();
}

std::string WideToUtf8CStringA(const wxString& text) { return WideToUtf8String(kvx::FromWx(text)); }

wxString AnsiToCString(const char* text) { return text ? wxString::FromUTF8(text) : wxString(); }

std::string WideToAnsiCStringA(const wxString& text) { return text.utf8_string(); }

} // namespace kvx
