/*
 * Converts between UTF-16, the program's UTF-8 and standard UTF-8, keeping no state between calls.
 * AppendProgramUnit writes single units, AppendCodePoint whole characters. For reading,
 * DecodeSequence lets coded surrogates through so that its callers can join, keep or refuse them,
 * while StandardSequenceAt turns them down. NextCodePoint, NativePath and DisplayText ask
 * ProgramPairAt for a six-byte pair before they take smaller pieces, as the pair would otherwise
 * fall apart into halves or bytes.
 */
#include "util/utf.h"

namespace kvx {

namespace {

// Must agree with the branches of AppendProgramUnit, since Utf8ByteCount promises the exact length
// of what that writes. Unit 0 fails the first test and counts as two bytes.
size_t ProgramUnitBytes(char16_t u)
{
    if (u >= 1 && u <= 0x7F) return 1;
    if (u <= 0x7FF) return 2;
    return 3;
}

void AppendProgramUnit(std::string& out, char16_t u)
{
    if (u >= 1 && u <= 0x7F) {
        out.push_back(static_cast<char>(u));
    } else if (u <= 0x7FF) {
        // Unit 0 lands here too and gives C0 80, so the output never holds a zero byte. U+00E9
        // gives C0 | 3 = C3 and 80 | 29 = A9.
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

void AppendCodePoint(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one sequence of up to four bytes at `pos`; returns its length, or 0
// when the bytes there are not a complete sequence.
size_t DecodeSequence(std::string_view s, size_t pos, char32_t& cp)
{
    // Reads the lead byte unchecked, so `pos` must lie before the end.
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    size_t len;
    if (lead < 0x80) { cp = lead; return 1; }
    if (lead >= 0xC0 && lead <= 0xDF) { len = 2; cp = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { len = 3; cp = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { len = 4; cp = lead & 0x07; }
    else return 0;
    if (pos + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[pos + i]);
        if (!IsUtf8Continuation(c)) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 29 = E9.
        // On a failure part way `cp` holds a partial value, so callers look at the length first.
        cp = (cp << 6) | (c & 0x3F);
    }
    return len;
}

// The program's form of a character past U+FFFF: a high and a low
// surrogate, each as a three-byte sequence. Returns the six bytes' code
// point, or 0 when no such pair starts at `pos`.
char32_t ProgramPairAt(std::string_view s, size_t pos)
{
    // All six bytes are known to be there before any is read; a shorter rest is simply no pair.
    if (pos + 6 > s.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + pos);
    const bool high = p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xAF && IsUtf8Continuation(p[2]);
    const bool low = p[3] == 0xED && p[4] >= 0xB0 && p[4] <= 0xBF && IsUtf8Continuation(p[5]);
    if (!high || !low) return 0;
    // ED carries the top four bits, D. For ED A0 BD ED B8 80 the halves are D83D and DE00, which
    // give 10000 + (3D << 10) + 200 = 1F600. A real pair is thus at least 10000, which leaves 0
    // free to mean none.
    const char32_t hi = 0xD000 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    const char32_t lo = 0xD000 | (p[4] & 0x3F) << 6 | (p[5] & 0x3F);
    return 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
}

// Length of the standard UTF-8 sequence at `pos` (no overlong forms, no
// surrogates, nothing past U+10FFFF); 0 when there is none.
size_t StandardSequenceAt(std::string_view s, size_t pos)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + pos);
    const size_t left = s.size() - pos;
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    size_t len;
    // Narrowing the second byte is enough to shut out the bad forms: E0 needs A0 or more and F0
    // needs 90 or more (overlong below), ED stops at 9F (surrogates above), F4 at 8F (past
    // U+10FFFF).
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) len = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) len = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    // The length test comes first, so p[1] is not read past the end.
    if (left < len || p[1] < low || p[1] > high) return 0;
    for (size_t i = 2; i < len; ++i)
        if (!IsUtf8Continuation(p[i])) return 0;
    return len;
}

} // namespace

size_t Utf8ByteCount(const char16_t* units, size_t count)
{
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) n += ProgramUnitBytes(units[i]);
    return n;
}

std::unique_ptr<char[]> WideToUtf8(const char16_t* units, size_t count)
{
    std::string s = WideToUtf8String(std::u16string_view(units, count));
    auto out = std::make_unique<char[]>(s.size() + 1);
    s.copy(out.get(), s.size());
    // string::copy writes no terminator, hence the extra byte and this line.
    out[s.size()] = 0;
    return out;
}

size_t Utf16UnitCount(const char* bytes, size_t length)
{
    size_t units = 0;
    for (size_t i = 0; i < length;) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if ((b >= 0x80 && b <= 0xBF) || b >= 0xF0) return length;
        // Steps by the lead byte alone, without looking at the bytes it skips; Utf8ToWide checks
        // those.
        i += b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        ++units;
    }
    return units;
}

std::unique_ptr<char16_t[]> Utf8ToWide(const char* bytes, size_t length)
{
    const size_t n = Utf16UnitCount(bytes, length);
    auto out = std::make_unique<char16_t[]>(n + 1);
    // Pure ASCII has one unit per byte and takes this path, as does text with an impossible lead
    // byte, for which the count is `length` by definition. Each byte becomes the unit of the same
    // value, so FF gives U+00FF.
    if (n == length) {
        for (size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
        out[n] = 0;
        return out;
    }
    size_t o = 0;
    for (size_t i = 0; i < length;) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t len = lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (lead >= 0x80 && lead < 0xC0) return nullptr;
        if (i + len > length) return nullptr;
        char16_t u = len == 1 ? lead : len == 2 ? (lead & 0x1F) : (lead & 0x0F);
        for (size_t k = 1; k < len; ++k) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            if (!IsUtf8Continuation(c)) return nullptr;
            // Surrogates need no special case: each three-byte half yields its own unit, and two
            // in a row already form a UTF-16 pair.
            u = static_cast<char16_t>((u << 6) | (c & 0x3F));
        }
        out[o++] = u;
        i += len;
    }
    out[o] = 0;
    return out;
}

std::string WideToUtf8String(std::u16string_view text)
{
    std::string out;
    out.reserve(Utf8ByteCount(text.data(), text.size()));
    for (char16_t u : text) AppendProgramUnit(out, u);
    return out;
}

std::u16string Utf8ToWideString(std::string_view text)
{
    auto wide = Utf8ToWide(text.data(), text.size());
    if (!wide) return {};
    // The length is counted again rather than found by the terminator, because C0 80 decodes to a
    // zero unit that would cut the string short.
    return std::u16string(wide.get(), Utf16UnitCount(text.data(), text.size()));
}

std::optional<std::string> NativeUtf8(std::string_view s, bool nulOk)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        const size_t len = DecodeSequence(s, i, cp);
        if (len == 0) return std::nullopt;
        i += len;
        // A zero from two bytes can only be C0 80. A plain zero byte has length 1 and is copied
        // below whatever nulOk says.
        if (len == 2 && cp == 0) {
            if (!nulOk) return std::nullopt;
            out.push_back('\0');
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            char32_t low;
            const size_t next = i < s.size() ? DecodeSequence(s, i, low) : 0;
            // `low` is set only if decoding succeeded, so the length is tested before it. A high
            // half with anything else after it fails the whole text.
            if (next == 3 && low >= 0xDC00 && low <= 0xDFFF) {
                AppendCodePoint(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
                i += next;
                continue;
            }
            return std::nullopt;
        }
        // Low halves that belong to a pair were consumed above, so one met here stands alone.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
        AppendCodePoint(out, cp);
    }
    return out;
}

std::string WideToNativeUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Skips the low half just joined; the loop's own step passes the high one.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendCodePoint(out, cp);
    }
    return out;
}

std::u16string NativeUtf8ToWide(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        size_t len = DecodeSequence(text, i, cp);
        if (len == 0) {
            cp = 0xFFFD;
            // Only one byte is given up, so decoding resumes at the very next: E9 41 becomes
            // U+FFFD and then A.
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // The 20 bits left are split in halves of ten: 1F600 - 10000 = F600 gives D800 + 3D
            // and DC00 + 200.
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

char32_t NextCodePoint(std::string_view text, size_t& pos)
{
    if (const char32_t cp = ProgramPairAt(text, pos)) {
        pos += 6;
        return cp;
    }
    if (text.substr(pos, 2) == "\xC0\x80") {
        pos += 2;
        return 0;
    }
    char32_t cp;
    // StandardSequenceAt refuses coded surrogates, so a complete sequence led by ED is accepted
    // here first. That takes in ordinary characters below U+D800 as well, whose length is also 3.
    const bool surrogate = static_cast<unsigned char>(text[pos]) == 0xED && DecodeSequence(text, pos, cp) == 3;
    const size_t len = surrogate ? 3 : StandardSequenceAt(text, pos);
    if (len == 0) {
        ++pos;
        return 0xFFFD;
    }
    DecodeSequence(text, pos, cp);
    pos += len;
    return cp;
}

std::optional<std::string> NativePath(std::string_view path)
{
    if (path.empty()) return std::nullopt;
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size();) {
        if (path[i] == '\0' || path.substr(i, 2) == "\xC0\x80") return std::nullopt;
        if (const char32_t cp = ProgramPairAt(path, i)) {
            AppendCodePoint(out, cp);
            i += 6;
        } else {
            // Copies without decoding, which lets a name that is not UTF-8 through byte for byte.
            out.push_back(path[i++]);
        }
    }
    return out;
}

std::string DisplayText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (const char32_t cp = ProgramPairAt(text, i)) {
            AppendCodePoint(out, cp);
            // A lone surrogate gets no such treatment: ED A0 80 comes out as \xED\xA0\x80, one
            // escape per byte.
            i += 6;
        } else if (const size_t len = c >= 0x20 && c != 0x7F ? StandardSequenceAt(text, i) : 0) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
            ++i;
        }
    }
    return out;
}

} // namespace kvx
