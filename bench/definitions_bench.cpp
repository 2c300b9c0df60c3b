// Parse times of hostile shape, font, text and button records: counts far
// beyond their record, shape records without an end, glyph offsets that all
// lead into one long shape, HTML text naming fonts many times over. Each
// should parse in well under 100 ms.
//
//   build/release/bench/bench_definitions
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "swf/records/bit_stream.h"

#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::SwfFixtureBuilder;


// Straight edges and no end record, after 4-bit index sizes.
ByteVector EdgesWithoutEnd(size_t bytes)
{
    FBitStream out;
    out.WriteBits(0x44, 8);
    while (out.GetSize() < bytes) {
        out.WriteBits(0b11, 2);
        out.WriteBits(14, 4);
        out.WriteBits(1, 1);
        out.WriteBits(100, 16);
        out.WriteBits(uint32_t(-100), 16);
    }
    out.FlushBits();
    return out.TakeBytes();
}

ByteVector ShapeHead()
{
    return Bytes().U16(1).Raw(test::RectBytes(0, 100, 0, 100));
}

struct Case {
    const char* name;
    ByteVector movie;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    const auto add = [&](const char* name, uint16_t code, const ByteVector& body) {
        cases.push_back({name, SwfFixtureBuilder().Tag(code, body).ShowFrame().End().Fws()});
    };
    add("DefineFont, first offset 0xFFFE, 20 bytes", TagCode::DefineFont,
        Bytes().U16(1).U16(0xFFFE).U16(4).U16(6).Fill(14, 0x55));
    add("DefineShape3, fill count 0xFF 0xFFFF, 8 bytes", TagCode::DefineShape3,
        Bytes().Raw(ShapeHead()).U8(0xFF).U16(0xFFFF).U8(0));
    add("DefineShape3, fill count 0xFF 0xFFFF, 1 MB of fills", TagCode::DefineShape3,
        Bytes().Raw(ShapeHead()).U8(0xFF).U16(0xFFFF).Fill(1 << 20, 0x00));
    add("DefineShape3, 1 MB of edges without end", TagCode::DefineShape3,
        Bytes().Raw(ShapeHead()).U8(0).U8(0).Raw(EdgesWithoutEnd(1 << 20)));

    // 32,767 glyphs, every offset leading into the same megabyte of edges.
    Bytes font;
    font.U16(1);
    for (int glyph = 0; glyph < 32767; ++glyph) font.U16(0xFFFE);
    add("DefineFont, 32767 glyphs in one 1 MB shape", TagCode::DefineFont, font.Raw(EdgesWithoutEnd(1 << 20)));

    Bytes font2;
    font2.U16(1).U8(0x08).U8(0).U8(1).U8('F').U16(0xFFFF);
    const uint32_t table = (0xFFFF + 1) * 4;
    const ByteVector edges = EdgesWithoutEnd(1 << 20);
    for (int glyph = 0; glyph < 0xFFFF; ++glyph) font2.U32(table);
    font2.U32(uint32_t(table + edges.size()));
    add("DefineFont2, 65535 glyphs in one 1 MB shape", TagCode::DefineFont2, font2.Raw(edges));

    // 2,000 fonts of one name and a field whose HTML names it 20,000 times.
    SwfFixtureBuilder manyFonts;
    for (uint16_t id = 1; id <= 2000; ++id)
        manyFonts.Tag(TagCode::DefineFont3, Bytes().U16(id).U8(0).U8(0).U8(5).Raw({'A', 'r', 'i', 'a', 'l'}).U16(0).U16(0));
    std::string html;
    for (int tag = 0; tag < 20000; ++tag) html += "<font face=\"Arial\">x</font>";
    manyFonts.Tag(TagCode::DefineEditText,
                  Bytes().U16(5000).Raw(test::RectBytes(0, 1, 0, 1)).U16(0x0280).Str("v").Str(html));
    cases.push_back({"DefineEditText, 20000 FONT tags, 2000 fonts", manyFonts.ShowFrame().End().Fws()});
    return cases;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    std::printf("%-52s  %10s\n", "movie", "best ms");
    for (const Case& c : Cases()) {
        const test::ScratchDir dir;
        const std::string path = (dir / "movie.swf").string();
        test::WriteFile(path, c.movie);
        double best = 1e30;
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            CMySWFParse parse;
            if (!parse.ParseFile(path, false)) std::printf("%s: %s\n", c.name, parse.GetLoadError().c_str());
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("%-52s  %10.2f\n", c.name, best * 1000);
    }
    return 0;
}
