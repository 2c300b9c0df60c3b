// Conversions to and from the legacy code page of movies below SWF 6.
//
// Windows used the thread's ANSI code page; here it is one process-wide
// setting (an iconv encoding name), WINDOWS-1252 unless the user picks
// another (SHIFT_JIS, GBK, EUC-KR, BIG5 for East Asian movies).
// Characters the code page cannot hold become '?'.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

void SetLegacyCodePage(std::string_view iconvName);
std::string LegacyCodePage();

std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

// Through UTF-16, the UTF-8 being the program's own form.
std::string AnsiToUtf8(std::string_view text);
// Returns the input unchanged when it is not UTF-8.
std::string Utf8ToAnsi(std::string_view text);

// The first UTF-16 unit of the converted text, 0 for empty text.
char16_t AnsiFirstWideChar(std::string_view text);

} // namespace kvx
