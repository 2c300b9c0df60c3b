/*
 * Converts profile data to text and back. Writing walks the sections in map order and escapes
 * names and texts so that each value stays on one line. Reading goes line by line, remembers the
 * current section and drops what it cannot decode. Both sides must agree on the escapes and on the
 * "int:" and "hex:" prefixes, since a value that starts with neither is read as a quoted text.
 */
#include "appcore/profile_text.h"

#include <charconv>
#include <optional>

namespace kvx {

namespace {

// Length of the well-formed UTF-8 sequence at `pos`, or 0.
size_t Utf8SequenceLength(std::string_view s, size_t pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return 1;
    size_t len;
    char32_t cp;
    // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF, so they
    // fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) { len = 2; cp = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { len = 3; cp = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { len = 4; cp = lead & 0x07; }
    else return 0;
    if (pos + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives 0xE9.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length and refuses overlong forms: E0 80 80 decodes to 0, below the 0x800
    // that three bytes require. Surrogates are refused as well.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

constexpr char kHex[] = "0123456789ABCDEF";

void AppendQuoted(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const size_t len = Utf8SequenceLength(text, i);
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (len == 0 || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // Only this one byte is escaped, and the scan tries again at the next. A stray FF
            // becomes \xFF and the text after it stays readable.
            const auto b = static_cast<unsigned char>(c);
            out += "\\x";
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        } else {
            // The sequence is copied whole; looked at singly, its later bytes would seem malformed
            // and be escaped.
            out.append(text.substr(i, len));
            i += len;
            continue;
        }
        ++i;
    }
    out.push_back('"');
}

// Takes both letter cases, though the writer uses capitals, so files edited by hand load too.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at `pos` and moves past its closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (size_t i = pos + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // `pos` moves only on success, to the character after the quote, where the caller
            // checks what follows.
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= line.size()) return std::nullopt;
        switch (line[i]) {
        case '\\': out.push_back('\\'); break;
        case '"': out.push_back('"'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'x': {
            // Both digits must lie inside the line.
            if (i + 2 >= line.size()) return std::nullopt;
            const int hi = HexDigit(line[i + 1]), lo = HexDigit(line[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            // Skips the two digits; the loop's own step then passes the second one. For \x41 the
            // byte is 4 * 16 + 1 = 65, "A".
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return std::nullopt;  // no closing quote: the line was cut
}

// Dropping "\r" at the end lets files with Windows line ends load.
std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<ProfileValue> ReadValue(std::string_view payload)
{
    if (payload.starts_with("int:")) {
        std::string_view digits = payload.substr(4);
        int32_t n = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The digits must fill the whole rest, so "int:5x" is refused, and so is "int:2147483648",
        // which does not fit 32 bits.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return ProfileValue(n);
    }
    if (payload.starts_with("hex:")) {
        const std::string_view hex = payload.substr(4);
        // "hex:" with nothing after it passes and gives an empty byte value, which is also how the
        // writer stores one.
        if (hex.size() % 2 != 0) return std::nullopt;
        std::vector<uint8_t> bytes;
        bytes.reserve(hex.size() / 2);
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        return ProfileValue(std::move(bytes));
    }
    size_t pos = 0;
    auto text = ReadQuoted(payload, pos);
    // Anything after the closing quote makes the value invalid.
    if (!text || pos != payload.size()) return std::nullopt;
    return ProfileValue(std::move(*text));
}

} // namespace

ProfileData ParseProfileText(std::string_view text)
{
    // Skips a UTF-8 byte order mark, which would otherwise spoil the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    ProfileData data;
    // An empty name is the unnamed section, where values before the first header go. No value at
    // all means that the last header was damaged.
    std::optional<std::string> section = std::string();
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, eol));
        // Without a line break the rest of the text is the last line. `line` stays valid because
        // only the view moves, not the bytes.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // A damaged header must not pour its values into the section before it.
            section.reset();
            const std::string_view name = line.substr(1, line.size() - 1);
            // Only the last "]" closes the header, so "[a]b]" names the section "a]b". A lone "["
            // is damaged.
            if (line.back() == ']' && line.size() >= 2) section = std::string(name.substr(0, name.size() - 1));
            continue;
        }
        if (!section) continue;
        size_t pos = 0;
        const auto name = ReadQuoted(line, pos);
        // The "=" must follow the closing quote directly, without blanks.
        if (!name || pos >= line.size() || line[pos] != '=') continue;
        // When a name occurs twice in a section, the later line wins.
        if (auto value = ReadValue(line.substr(pos + 1))) data.Set(*section, *name, std::move(*value));
    }
    return data;
}

std::string FormatProfileText(const ProfileData& data)
{
    std::string out = "; Korvex settings\n";
    for (const auto& [key, section] : data.Sections()) {
        // The unnamed section has the empty key, which sorts first. Written any later without a
        // header, its values would be read back into the section above.
        if (!key.empty()) out += "\n[" + section.name + "]\n";
        for (const auto& [folded, entry] : section.values) {
            AppendQuoted(out, entry.name);
            out.push_back('=');
            if (const auto* n = std::get_if<int32_t>(&entry.value)) {
                out += "int:" + std::to_string(*n);
            } else if (const auto* s = std::get_if<std::string>(&entry.value)) {
                AppendQuoted(out, *s);
            } else {
                out += "hex:";
                // std::get throws for any other type, so a type added to ProfileValue needs a
                // branch of its own before this one.
                for (uint8_t b : std::get<std::vector<uint8_t>>(entry.value)) {
                    out.push_back(kHex[b >> 4]);
                    out.push_back(kHex[b & 15]);
                }
            }
            out.push_back('\n');
        }
    }
    return out;
}

} // namespace kvx
