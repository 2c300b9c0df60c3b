#include "swf/write/font_tag.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

#include <algorithm>

namespace {

constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxGlyphs = 0xFFFF;

void WriteOffset(FBitStream& out, size_t offset, bool wide)
{
    if (wide)
        out.WriteDWord(static_cast<uint32_t>(offset));
    else
        out.WriteWord(static_cast<uint16_t>(offset));
}

} // namespace

FDTDefineFont2::FDTDefineFont2(FMovieWriter& writer, std::string name, uint8_t encoding, bool italic, bool bold,
                               int16_t ascent, int16_t descent, int16_t leading, uint8_t language)
    : id_(writer.NextCharacterId()), name_(name.substr(0, kMaxNameBytes)), encoding_(encoding), italic_(italic),
      bold_(bold), ascent_(ascent), descent_(descent), leading_(leading), language_(language)
{
}

bool FDTDefineFont2::AddGlyph(std::unique_ptr<FShape> shape, uint16_t code, int16_t advance, const FRect& bounds)
{
    if (glyphs_.size() >= kMaxGlyphs) return false;
    if (!shape) {
        // A glyph without an outline still needs its end record, or the
        // glyph walk runs into the next one.
        shape = std::make_unique<FShape>();
        shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    }
    shape->SetFillBits(1);
    shape->SetLineBits(0);
    glyphs_.push_back({std::move(shape), code, advance, bounds});
    return true;
}

void FDTDefineFont2::Write(FBitStream& out)
{
    const bool wideCodes = std::any_of(glyphs_.begin(), glyphs_.end(), [](const Glyph& g) { return g.code > 0xFF; });

    FBitStream shapes;
    std::vector<size_t> starts;
    starts.reserve(glyphs_.size());
    for (const Glyph& glyph : glyphs_) {
        starts.push_back(shapes.GetSize());
        glyph.shape->Write(shapes);
        shapes.FlushBits();
    }

    // The code table follows every glyph, so when its offset fits 16 bits
    // every glyph offset does too.
    const size_t count = glyphs_.size();
    const bool wideOffsets = shapes.GetSize() + count * 2 + 2 > 0xFFFF;
    const size_t tableBytes = count * (wideOffsets ? 4 : 2) + (wideOffsets ? 4 : 2);

    FBitStream body;
    body.WriteWord(id_);
    for (const bool flag : {true, encoding_ == kShiftJis, encoding_ == kUnicode, encoding_ == kAnsi, wideOffsets,
                            wideCodes, italic_, bold_})
        body.WriteBits(flag, 1);
    body.WriteByte(language_);
    body.WriteByte(static_cast<uint8_t>(name_.Length()));
    name_.Write(body, false);
    body.WriteWord(static_cast<uint16_t>(count));
    for (const size_t start : starts) WriteOffset(body, start + tableBytes, wideOffsets);
    WriteOffset(body, shapes.GetSize() + tableBytes, wideOffsets);
    body.AppendStream(shapes);
    for (const Glyph& glyph : glyphs_) {
        if (wideCodes)
            body.WriteWord(glyph.code);
        else
            body.WriteByte(static_cast<uint8_t>(glyph.code));
    }
    body.WriteWord(static_cast<uint16_t>(ascent_));
    body.WriteWord(static_cast<uint16_t>(descent_));
    body.WriteWord(static_cast<uint16_t>(leading_));
    for (const Glyph& glyph : glyphs_) body.WriteWord(static_cast<uint16_t>(glyph.advance));
    for (const Glyph& glyph : glyphs_) glyph.bounds.Write(body);
    body.WriteWord(0);  // no kerning pairs
    kvx::WriteTag(out, kCode, body);
}
