// Text conversions between wxString and the program's UTF-16 and UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <wx/string.h>

namespace kvx {

// Lone surrogates become U+FFFD.
wxString ToWx(std::u16string_view text);
std::u16string FromWx(const wxString& text);

} // namespace kvx

// The program's UTF-8 (surrogate halves coded one by one) to and from wxString;
// text that is no UTF-8 at all is widened byte by byte, a broken sequence gives
// an empty text.
namespace kvx {

wxString Utf8ToCString(const char* bytes);
std::string WideToUtf8CStringA(const wxString& text);

// The system's narrow text, which is standard UTF-8 here.
wxString AnsiToCString(const char* text);
std::string WideToAnsiCStringA(const wxString& text);

} // namespace kvx
