/*
 * Replaces, trims, compares, escapes and unescapes text, mostly byte by byte. The literal escaper
 * copies complete UTF-8 sequences and writes stray bytes as \x escapes, which the unescaper turns
 * back into the same bytes, so without added quotes the text survives the round trip. In both
 * directions withQuotes adds a pair of quotes; the unescaper does not strip any.
 */
#include "util/string_util.h"

#include "util/utf.h"

namespace kvx {

namespace {

template <typename Str, typename View>
void ReplaceAllImpl(Str& text, View find, View replacement)
{
    // An empty search text would match at every position without moving `from` forward, and the
    // loop would not end.
    if (find.empty()) return;
    size_t pos = text.find(find);
    if (pos == Str::npos) return;
    // Built in one pass: replacing in place would move the rest of the text
    // once per hit.
    Str out;
    out.reserve(text.size());
    size_t from = 0;
    for (; pos != Str::npos; pos = text.find(find, from)) {
        out.append(text, from, pos - from);
        out.append(replacement);
        // The search goes on behind the match in the old text, so a replacement is not searched
        // again: "a" to "aa" turns "aba" into "aabaa".
        from = pos + find.size();
    }
    out.append(text, from);
    // The text stays untouched until here, so the two views may point into it.
    text = std::move(out);
}

// Length of the complete UTF-8 sequence at `pos`, or 0 when the byte there
// does not start one. C0 80 and surrogate halves count: the program's UTF-8
// uses them.
size_t SequenceLength(std::string_view s, size_t pos)
{
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    size_t len;
    if (lead >= 0xC0 && lead <= 0xDF) len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
    else if (lead >= 0xF0 && lead <= 0xF7) len = 4;
    else return 0;
    // A sequence cut off by the end of the text counts as none: a final E2 82 is escaped as
    // \xe2\x82, byte by byte.
    if (pos + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i)
        if (!IsUtf8Continuation(static_cast<unsigned char>(s[pos + i]))) return 0;
    return len;
}

// A code point of the Basic Multilingual Plane (surrogates too, each on its own).
void AppendUtf8(std::string& out, int code)
{
    // Zero is written as a single NUL byte here, not as C0 80.
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        // Three bytes are enough because the caller reads four hex digits, at most FFFF. For
        // 0x2028 they are E2 80 A8.
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void AppendHexEscape(std::string& out, unsigned char c)
{
    // Two digits are written even for small values, and the unescaper reads exactly two: byte 01
    // followed by "f" becomes \x01f and reads back as the same two characters.
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement)
{
    ReplaceAllImpl(text, find, replacement);
}

void ReplaceAllW(std::u16string& text, std::u16string_view find, std::u16string_view replacement)
{
    ReplaceAllImpl(text, find, replacement);
}

std::string_view Trimmed(std::string_view text, std::string_view blanks)
{
    const size_t first = text.find_first_not_of(blanks);
    // Empty or all-blank text ends here, so the search from the back below is sure to find a
    // character. With spaces as blanks, "  ab " gives first 2, last 3 and length 2.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // Folds ASCII letters only, whatever the locale; bytes of 0x80 and above must match exactly.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(static_cast<unsigned char>(text[i])) != lower(static_cast<unsigned char>(prefix[i]))) return false;
    return true;
}

std::string EscapeStringLiteral(std::string_view text, bool withQuotes)
{
    std::string out;
    out.reserve(text.size() + 2);
    if (withQuotes) out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const size_t len = SequenceLength(text, i)) {
                // U+2028 and U+2029 end a line inside a literal, as a line break would.
                if (len == 3 && text.compare(i, 2, "\xE2\x80") == 0 && (text[i + 2] == '\xA8' || text[i + 2] == '\xA9'))
                    out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
                else
                    out.append(text.substr(i, len));
                i += len;
            } else {
                AppendHexEscape(out, c);
                ++i;
            }
            continue;
        }
        switch (c) {
        // Both kinds of quote are escaped whether or not withQuotes is set, so the result fits a
        // literal in either.
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case 0x08: out += "\\b"; break;
        case 0x09: out += "\\t"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0D: out += "\\r"; break;
        default:
            // Control characters without a short escape take the \x form, 0x0B as \x0b; 0x7F is
            // copied as it is.
            if (c >= 0x20) out.push_back(static_cast<char>(c));
            else AppendHexEscape(out, c);
        }
        ++i;
    }
    if (withQuotes) out.push_back('"');
    return out;
}

std::string UnescapeStringLiteral(std::string_view text, bool withQuotes)
{
    std::string out;
    out.reserve(text.size() + 2);
    if (withQuotes) out.push_back('"');
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // A lone backslash at the end of the text is dropped; the closing quote is still added.
        if (++i == text.size()) break;
        switch (text[i]) {
        case '\'': out.push_back('\''); break;
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u':
            if (i + 4 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0 &&
                HexValue(text[i + 3]) >= 0 && HexValue(text[i + 4]) >= 0) {
                int code = 0;
                for (int digit = 1; digit <= 4; ++digit) code = code * 16 + HexValue(text[i + size_t(digit)]);
                AppendUtf8(out, code);
                i += 4;
                break;
            }
            out.push_back(text[i]);
            break;
        case 'x':
            if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
                out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            // Unknown escape: the backslash goes, the character stays.
            out.push_back(text[i]);
        }
    }
    if (withQuotes) out.push_back('"');
    return out;
}

std::string EscapeMarkup(std::string_view text, bool quotes)
{
    std::string out;
    out.reserve(text.size());
    // Each source character is handled once, so the "&" of an entity just written is not escaped
    // again; an "&amp;" already in the text does become "&amp;amp;".
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            // Without `quotes` a double quote is copied as it is, which suits text between tags
            // but not a double-quoted attribute value. Apostrophes are copied in both cases.
            if (quotes) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace kvx
