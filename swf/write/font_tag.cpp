/*
 * Collects glyph shapes with their codes, advances and bounds, then writes them as one font tag.
 * The constructor sets up the record, AddGlyph extends it one glyph at a time, and Write derives
 * the code and offset widths from what has been gathered. The shapes stay outside the record and
 * are encoded only in Write.
 */
#include "swf/write/font_tag.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxGlyphs = 0xFFFF;

} // namespace

FDTDefineFont2::FDTDefineFont2(FMovieWriter& writer, std::string name, uint8_t encoding, bool italic, bool bold,
                               int16_t ascent, int16_t descent, int16_t leading, uint8_t language)
{
    font_.id = writer.NextCharacterId();
    font_.hasLayout = true;
    font_.shiftJis = encoding == kShiftJis;
    font_.smallText = encoding == kUnicode;
    font_.ansi = encoding == kAnsi;
    font_.italic = italic;
    font_.bold = bold;
    font_.language = language;
    font_.name = name.substr(0, kMaxNameBytes);
    // AddGlyph and Write dereference the codes without a check, so they must exist even for a font
    // with no glyphs.
    font_.codes.emplace();
    font_.layout = kvx::FontLayout{.ascent = ascent, .descent = descent, .leading = leading};
}

bool FDTDefineFont2::AddGlyph(std::unique_ptr<FShape> shape, uint16_t code, int16_t advance, const FRect& bounds)
{
    // Tested before anything is appended, so a refused glyph leaves all the lists at equal length.
    if (shapes_.size() >= kMaxGlyphs) return false;
    if (!shape) {
        // A glyph without an outline still needs its end record, or the
        // glyph walk runs into the next one.
        shape = std::make_unique<FShape>();
        shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    }
    shape->SetFillBits(1);
    shape->SetLineBits(0);
    shapes_.push_back(std::move(shape));
    // The codes, advances and bounds run parallel to shapes_: entry i of each belongs to glyph i,
    // so they must grow together.
    font_.glyphCount = static_cast<uint16_t>(shapes_.size());
    font_.codes->push_back(code);
    font_.layout->advances.push_back(advance);
    font_.layout->bounds.push_back(bounds.Value());
    return true;
}

void FDTDefineFont2::Write(FBitStream& out)
{
    const std::vector<uint16_t>& codes = *font_.codes;
    font_.wideCodes = std::any_of(codes.begin(), codes.end(), [](uint16_t code) { return code > 0xFF; });

    // The shapes go to their own stream first because their total size decides the offset width.
    // With 100 narrow offsets, 65,333 bytes of shapes give 65,333 + 200 + 2 = 65,535, which still
    // fits 16 bits; one byte more makes the offsets wide.
    FBitStream shapes;
    std::vector<size_t> starts;
    starts.reserve(shapes_.size());
    for (const auto& shape : shapes_) {
        starts.push_back(shapes.GetSize());
        shape->Write(shapes);
        // Pads the shape to a whole byte, so the next start is a true byte offset.
        shapes.FlushBits();
    }
    // The code table follows every glyph, so when its offset fits 16 bits
    // every glyph offset does too.
    font_.wideOffsets = shapes.GetSize() + shapes_.size() * 2 + 2 > 0xFFFF;

    FBitStream body;
    kvx::WriteDefineFont2(body, font_, shapes, starts);
    kvx::WriteTag(out, kCode, body);
}

} // namespace kvx
