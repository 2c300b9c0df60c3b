// String replacement and the escaping of script string literals.
#pragma once

#include <string>
#include <string_view>

// Replaces every occurrence in place, searching on after each inserted
// replacement; an empty search text changes nothing.
namespace kvx {

void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement);
void ReplaceAllW(std::u16string& text, std::u16string_view find, std::u16string_view replacement);

// The text with & < > (and " when quotes is set) as entities, for markup
// text and attribute values.
std::string EscapeMarkup(std::string_view text, bool quotes = false);

// The text without the given characters at either end.
std::string_view Trimmed(std::string_view text, std::string_view blanks = " \t\r\n");

// ASCII letters compared without their case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// The text as the body of a script string literal (in double quotes when
// withQuotes). Complete UTF-8 sequences are copied, but for the line and
// paragraph separators (\u2028, \u2029); quotes, backslash and control
// characters are escaped; a byte that starts no sequence becomes \xNN.
std::string EscapeStringLiteral(std::string_view text, bool withQuotes);

// The exact inverse of EscapeStringLiteral (\uXXXX gives that character in
// UTF-8); a backslash before any other character is dropped. Quotes are put
// around the result when withQuotes.
std::string UnescapeStringLiteral(std::string_view text, bool withQuotes);

} // namespace kvx
