// Turns resources/strings.txt into the C++ source of the English string table.
// Usage: string_table_gen <strings.txt> <output.cpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace kvx {

namespace {

std::string g_input;
int g_line = 0;

// Ends the process with status 1, so callers never handle a bad line. Being noreturn, it also lets
// LiteralBody end without a return and leave `cp` unset after an unknown escape.
[[noreturn]] void Fail(const std::string& reason)
{
    std::fprintf(stderr, "%s:%d: %s\n", g_input.c_str(), g_line, reason.c_str());
    std::exit(1);
}

// Decodes one UTF-8 sequence at `pos`; fails on anything that is not UTF-8.
char32_t NextCodePoint(const std::string& s, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    // Length 0 marks bytes that cannot lead: 80 to BF are continuation bytes, C0 and C1 could only
    // begin an overlong form, and F5 upwards would pass 10FFFF.
    size_t len = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF4                   ? 4 : 0;
    if (len == 0 || pos + len > s.size()) Fail("text is not UTF-8");
    // The shifted mask keeps the lead's payload bits: 1F for two bytes, 0F for three, 07 for four.
    // C3 A9 gives 3, then 3 << 6 | 29 = E9.
    char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) Fail("text is not UTF-8");
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // The smallest value each length may carry, indexed by length. E0 80 80 passes the byte checks
    // but decodes to 0, below 800, so it is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Fail("text is not UTF-8");
    pos += len;
    return cp;
}

// The text between the quotes as the body of a u"" literal.
std::string LiteralBody(const std::string& line, size_t open)
{
    std::string out;
    size_t pos = open + 1;
    while (pos < line.size()) {
        if (line[pos] == '"') {
            // A carriage return may follow the quote because main reads in binary mode, which
            // keeps the one from a CRLF line end.
            if (line.find_first_not_of(" \t\r", pos + 1) != std::string::npos) Fail("text after the closing quote");
            return out;
        }
        char32_t cp;
        if (line[pos] == '\\') {
            if (++pos >= line.size()) Fail("backslash at the end of the line");
            switch (line[pos++]) {
            case '"': cp = '"'; break;
            case '\\': cp = '\\'; break;
            case 'n': cp = '\n'; break;
            case 'r': cp = '\r'; break;
            case 't': cp = '\t'; break;
            default: Fail("unknown escape");
            }
        } else {
            cp = NextCodePoint(line, pos);
        }
        char buffer[16];
        if (cp == '"' || cp == '\\') std::snprintf(buffer, sizeof buffer, "\\%c", static_cast<char>(cp));
        else if (cp < 0x20 || cp == 0x7F) std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(cp));
        else if (cp < 0x80) std::snprintf(buffer, sizeof buffer, "%c", static_cast<char>(cp));
        else if (cp < 0x10000) std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(cp));
        else std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(cp));
        out += buffer;
    }
    Fail("missing closing quote");
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: string_table_gen <strings.txt> <output.cpp>\n");
        return 2;
    }
    g_input = argv[1];
    std::ifstream in(g_input, std::ios::binary);
    if (!in) Fail("cannot read the file");

    // Ordered by id, so the table comes out ascending whatever the order of the input lines.
    std::map<unsigned, std::string> entries;
    for (std::string line; std::getline(in, line);) {
        ++g_line;
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        size_t end = start;
        unsigned long id = 0;
        // Stops once the id passes 65535, so a long run of digits cannot overflow: the largest
        // value reached is 655359, which the next check refuses.
        while (end < line.size() && line[end] >= '0' && line[end] <= '9' && id <= 65535)
            id = id * 10 + static_cast<unsigned>(line[end++] - '0');
        if (end == start || id == 0 || id > 65535) Fail("expected a string id from 1 to 65535");
        const size_t open = line.find_first_not_of(" \t", end);
        if (open == end || open == std::string::npos || line[open] != '"') Fail("expected blanks and a quoted text");
        // Ids are compared as numbers, so 7 and 007 count as the same one.
        if (!entries.emplace(static_cast<unsigned>(id), LiteralBody(line, open)).second) Fail("string id used twice");
    }

    if (entries.empty()) Fail("no strings");

    std::string out = "// Generated from strings.txt by string_table_gen; edit that file instead.\n"
                      "#include \"appcore/string_table.h\"\n\n"
                      "namespace kvx {\n\n"
                      "const StringTableEntry kStringTable[] = {\n";
    for (const auto& [id, body] : entries) out += "    {" + std::to_string(id) + ", u\"" + body + "\"},\n";
    out += "};\n\nconst size_t kStringTableSize = " + std::to_string(entries.size()) + ";\n\n} // namespace kvx\n";

    // Opened only after the whole input has parsed, so a bad line leaves an earlier output file as
    // it was.
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out;
    // Closing flushes the buffer, so a write that fails only then still shows in the state tested
    // next.
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
