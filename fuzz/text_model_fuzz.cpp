// Font, text and text-settings bodies read into the model (seeds: the
// definition_seeds files). The first byte picks a code of definition_codes.h
// and the SWF version, as for fuzz_definition_records; the rest is the body
// under a header of that code. The library holds a font (id 1) for texts to
// find. What converts is used: fonts build outlines, measure and stream;
// texts place their glyphs, and an edit text's initial text is read as
// HTML, written back and read again; texts are laid out (an edit text also
// as plain text) and stream to the same bytes twice.
#include "definition_codes.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/edit_text_display.h"
#include "model/text/font.h"
#include "model/text/glyph_key_sink.h"
#include "model/text/html_text_writer.h"
#include "model/text/text.h"
#include "swf/records/bit_stream.h"
#include "swf/records/font_records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kvx {

namespace {

using Bytes = std::vector<uint8_t>;

void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

Bytes Tag(uint16_t code, std::span<const uint8_t> body)
{
    FBitStream tag;
    tag.WriteTagHeader(code, body.size());
    for (const uint8_t byte : body) tag.WriteByte(byte);
    return tag.TakeBytes();
}

// A DefineFont3 of two square glyphs for 'A' and 'B'.
void AddLibraryFont()
{
    kvx::DefineFont2Record record{.version = 3, .id = 1, .name = "Squares", .glyphCount = 2};
    for (int i = 0; i < 2; ++i) {
        kvx::Shape glyph{.fillBits = 1};
        glyph.records.push_back(kvx::StyleChangeRecord{.moveTo = kvx::TwipsPoint{0, -400}, .fillStyle1 = 1});
        glyph.records.push_back(kvx::StraightEdgeRecord{400, 0});
        glyph.records.push_back(kvx::StraightEdgeRecord{0, 400});
        record.glyphs.push_back(glyph);
    }
    record.codes = std::vector<uint16_t>{'A', 'B'};
    FBitStream body;
    kvx::WriteDefineFont2(body, record);
    const Bytes bytes = body.TakeBytes();
    auto font = std::make_unique<zelFont>();
    font->characterId = 1;
    font->SetTagBytes(Tag(TagCode::DefineFont3, bytes));
    font->ConvertFontTag(true, true);
    zelDataKeeper::Instance().Library().AddComponent(std::move(font), true);
}

template <typename T>
Bytes Streamed(const T& object)
{
    oBinStream out;
    object.WriteToBinStream(out);
    return out.Flatten();
}

class CountingSink : public zelGlyphKeySink {
public:
    void AddCharacterKey(zelObj* character, const zelMatrix&, const zelCxform&) override
    {
        Check(character != nullptr);
        ++placed;
    }
    size_t placed = 0;
};

void UseFont(zelFont& font)
{
    for (const uint16_t code : font.CodeTable()) Check(font.GetGlyphShape(code, false) != nullptr);
    font.GetAdvance('A', 'V');
    font.GetLanguageCode();
    const Bytes bytes = Streamed(font);
    iBinStream in(bytes);
    zelFont back;
    Check(back.ReadFromBinStream(in) && in.Left() == 0);
}

size_t Characters(const zelText& text)
{
    size_t characters = 0;
    for (const auto& line : text.paragraphs) characters += line->GetTextLength();
    return characters;
}

void LayOut(zelText& text)
{
    text.Layout();
    text.RefreshGlyphRecords();
    Check(text.layoutDirty == 0 && text.glyphRecords.size() <= Characters(text));
    for (const auto& line : text.paragraphs) Check(!line->runs.empty());
}

void UseText(zelText& text)
{
    text.PrepareGlyphShapes();
    if (text.kind == zelText::kDynamic) {
        zelText plain;
        Check(text.Copy(&plain) == 1);
        plain.dynaInfo.SetHtml(false);
        LayOut(plain);
        text.dynaInfo.SetHtml(true);
        // As a player lays the HTML out: every glyph and underline from a character.
        const EditTextDisplay shown = LayOutEditText(text);
        Check(shown.glyphs.size() <= text.dynaInfo.initialText.size() + 1);
        text.BuildHtmlParagraphs();
        HtmlTextWriter().Write(text);
        text.paragraphs.clear();
        text.BuildHtmlParagraphs();
    }
    LayOut(text);
    const Bytes first = Streamed(text);
    iBinStream in(first);
    zelText back;
    Check(back.ReadFromBinStream(in) && in.Left() == 0);
    Check(Streamed(back) == first);
    Check(text.Clone() != nullptr);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint16_t code = fuzz::kDefinitionCodes[data[0] % fuzz::kDefinitionCodeCount];
    const unsigned version = fuzz::kFirstVersion + data[0] / fuzz::kDefinitionCodeCount % fuzz::kVersionCount;
    const bool unicode = version >= 6;
    const Bytes tag = Tag(code, std::span(data + 1, size - 1));

    ModelRun run;
    AddLibraryFont();
    switch (code) {
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3: {
        zelFont font;
        font.SetTagBytes(tag);
        font.ConvertFontTag(unicode, true);
        UseFont(font);
        break;
    }
    case TagCode::DefineFontInfo:
    case TagCode::DefineFontInfo2: {
        zelFont font;
        font.SetTagBytes(tag);
        font.ConvertFontInfoTag(unicode);
        UseFont(font);
        break;
    }
    case TagCode::DefineText:
    case TagCode::DefineText2:
    case TagCode::DefineEditText: {
        zelText text;
        text.SetTagBytes(tag);
        CountingSink sink;
        text.ConvertTextTag(unicode, &sink);
        Check(sink.placed <= text.glyphRecords.size());
        UseText(text);
        break;
    }
    case TagCode::CsmTextSettings: {
        zelText text;
        text.ApplyTextSettings(std::span(data + 1, size - 1));
        Check(text.antiAliasMode <= 2);
        break;
    }
    default: break;
    }
    return 0;
}
