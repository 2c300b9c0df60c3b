#include "modify/engine/text_payload.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "modify/engine/apply_run.h"
#include "modify/engine/font_extension.h"
#include "modify/engine/replace_record.h"
#include "modify/engine/rewritten_fonts.h"
#include "modify/engine/static_text_edit.h"
#include "modify/engine/swf_engine.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/bit_stream.h"
#include "swf/records/edit_text.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/records/text_records.h"
#include "swf/write/edit_text_tag.h"
#include "swf/write/movie_writer.h"
#include "swf/write/text_tags.h"
#include "util/ansi.h"
#include "util/utf.h"

#include <algorithm>
#include <map>

namespace kvx {

namespace {

constexpr int32_t kStaticText = 1;
constexpr int32_t kPlainEditText = 2;
constexpr int32_t kHtmlEditText = 3;
constexpr int32_t kUnset = -1;

// The text box of the edit page gives LF line ends, the rewriters expect the
// CR LF the program's own text boxes give: static texts drop the LF, edit
// texts break their lines at the CR.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Face names of the edit page are in the legacy code page unless they are UTF-8 already.
std::string FaceNameUtf8(const std::string& name)
{
    return Utf8ToAnsi(name) != name ? name : AnsiToUtf8(name);
}

zelColor ColorOf(int32_t argb)
{
    return zelColor::FromArgb(uint32_t(argb));
}

uint16_t HeightInTwips(int32_t pixels)
{
    return uint16_t(std::clamp(pixels, 0, UINT16_MAX / 20) * 20);
}

// What a static text drew first, for a part that leaves height or colour unset.
struct FirstStyle {
    uint16_t height = 240;
    uint32_t color = 0xFF000000;
};

FirstStyle FirstStyleOf(const kvx::DefineTextRecord& text)
{
    FirstStyle first;
    bool height = false, color = false;
    for (const kvx::TextRecord& record : text.records) {
        if (record.fontId && !height) first.height = record.height, height = true;
        if (record.color && !color) first.color = *record.color, color = true;
    }
    return first;
}

// The library's font of the face, with the glyph of every unit of the text.
zelFont& FontWithGlyphs(const CReplaceText& part, const std::u16string& text)
{
    zelFont& font =
        *zelDataKeeper::Instance().Library().GetOrCreateFont(FaceNameUtf8(part.fontName), part.bold, part.italic);
    for (const char16_t unit : text)
        if (!font.HasGlyph(unit)) font.GetGlyphShape(unit, true);
    return font;
}

// The font's DefineFont2 under a new id of the run, handed to the run's
// rewritten fonts (its name extended when asked); 0 when no id is left.
uint16_t EmitRewrittenFont(zelFont& font, ApplyRun& run, bool extendName)
{
    FMovieWriter writer;
    zelSWFEngine::BuildDefineFont(writer, font);
    const std::vector<kvx::WrittenTag> tags = kvx::WrittenTags(writer);
    const uint16_t id = run.NewCharacterId();
    if (id == 0 || tags.empty() || tags[0].body.size() < 2) return 0;
    RewrittenFont rewritten{tags[0].code, id, tags[0].body};
    rewritten.body[0] = uint8_t(id);
    rewritten.body[1] = uint8_t(id >> 8);
    run.rewrittenFonts.push_back(std::move(rewritten));
    if (extendName)
        run.rewrittenFonts.back().body = ExtendFontName(run.rewrittenFonts.back().body, int(run.rewrittenFonts.size()));
    font.characterId = id;
    return id;
}

void NoIdLeft(const CSWFTag& target, ApplyRun& run)
{
    run.notes.push_back(target.FormatLabel(true, false) +
                        ": the new text was not applied: the movie has no character id left for its font");
}

// Whether the part asks for the look the text edit page read from the text:
// its first font's name, its first height in whole pixels, its first colour,
// neither bold nor italic. Unset values ask for nothing.
bool KeepsLook(const CReplaceText& part, const CSWFTag& target, const kvx::DefineTextRecord& old)
{
    if (part.bold || part.italic) return false;
    const std::string usingFont = target.GetPropertyText("Using Font");
    if (!part.fontName.empty() && part.fontName != usingFont.substr(0, usingFont.find('('))) return false;
    const FirstStyle first = FirstStyleOf(old);
    if (part.height != kUnset && part.height != first.height / 20) return false;
    return part.color == kUnset || (uint32_t(part.color) & 0xFFFFFF) == (first.color & 0xFFFFFF);
}

// The text's own record with its characters changed, new glyphs added to
// copies of its fonts where they lack them; false when that cannot be done.
bool EditStaticTextInPlace(const CSWFBaseParse& parse, const CSWFTag& target, const std::u16string& newText,
                           ReplacePayloadVector& payloads, ApplyRun& run)
{
    kvx::StaticTextLayout layout = kvx::ReadStaticTextLayout(parse, target);
    kvx::StaticTextEdit edit = kvx::EditStaticText(layout, newText);
    std::vector<RewrittenFont> fonts;
    std::map<uint16_t, uint16_t> renamed;
    for (const auto& [fontId, characters] : edit.missing) {
        const auto font = layout.fonts.find(fontId);
        if (font == layout.fonts.end()) return false;
        const uint16_t id = run.NewCharacterId();
        if (id == 0) return false;
        std::optional<kvx::ExtendedFont> extended = kvx::ExtendFont(parse, font->second, characters, id);
        if (!extended) return false;
        fonts.push_back({extended->tagCode, id, std::move(extended->body)});
        font->second = std::move(extended->font);
        renamed[fontId] = id;
    }
    if (!renamed.empty()) edit = kvx::EditStaticText(layout, newText);
    if (!edit.missing.empty()) return false;
    for (kvx::TextRecord& text : edit.record.records)
        if (text.fontId && renamed.contains(*text.fontId)) text.fontId = renamed[*text.fontId];
    for (RewrittenFont& font : fonts) run.rewrittenFonts.push_back(std::move(font));

    FBitStream body;
    kvx::WriteDefineText(body, edit.record);
    ReplacePayload payload;
    payload.target = &target;
    payload.body = body.TakeBytes();
    payload.tagCode = target.tagCode;
    payloads.PushBack(payload);
    return true;
}

// A change of the characters alone keeps the text's lines, places, fonts,
// sizes and colours. Otherwise DefineText or DefineText2 becomes a
// DefineText2 with the same id, bounds and matrix, drawn with a new font.
void RewriteStaticText(const CSWFBaseParse& parse, const CReplaceRecord& record, const std::string& newText,
                       ReplacePayloadVector& payloads, ApplyRun& run)
{
    const CSWFTag& target = *record.target;
    kvx::RecordReader in(parse.GetRecordBody(target));
    const kvx::DefineTextRecord old = kvx::ReadDefineText(in, target.tagCode == TagCode::DefineText2 ? 2 : 1);
    const CReplaceText& part = record.text;
    const std::u16string wide = Utf8ToWideString(newText);
    if (KeepsLook(part, target, old) && EditStaticTextInPlace(parse, target, wide, payloads, run)) return;

    ModelRun model;
    zelFont& font = FontWithGlyphs(part, wide);
    if (EmitRewrittenFont(font, run, false) == 0) return NoIdLeft(target, run);

    zelText text;
    text.kind = zelText::kDynamic;
    std::u16string lines;
    for (const char16_t unit : wide)
        if (unit != u'\n') lines += unit;
    text.dynaInfo.initialText = lines;
    text.dynaInfo.font = &font;
    const FirstStyle first = FirstStyleOf(old);
    text.dynaInfo.fontHeight = part.height == kUnset ? first.height : HeightInTwips(part.height);
    text.dynaInfo.textColor = ColorOf(part.color == kUnset ? int32_t(first.color) : part.color);
    text.dynaInfo.flags |= zelDynaTextInfo::kMultiline;
    text.bounds.Set(old.bounds.xmin, old.bounds.ymin, old.bounds.xmax, old.bounds.ymax);
    text.Layout();
    text.RefreshGlyphRecords();

    FMovieWriter writer;
    const SWFMatrix& m = old.matrix;
    const FMatrix matrix(!(m.scaleX == 0x10000 && m.scaleY == 0x10000), m.scaleX, m.scaleY,
                         m.rotateSkew0 != 0 || m.rotateSkew1 != 0, m.rotateSkew0, m.rotateSkew1, m.translateX,
                         m.translateY);
    FDTDefineText2 tag(writer, FRect(old.bounds.xmin, old.bounds.ymin, old.bounds.xmax, old.bounds.ymax), matrix);
    zelSWFEngine::AddTextRecords(tag, text);
    ReplacePayload payload;
    payload.target = &target;
    payload.body = kvx::WrittenTagBody(tag);
    payload.tagCode = TagCode::DefineText2;
    payloads.PushBack(payload);
}

// Kind 3: the edit text as HTML with its own font and height.
ReplacePayload HtmlEditText(const CSWFTag& target, const kvx::DefineEditTextRecord& old, const CReplaceText& part,
                            const std::string& newText)
{
    FDTDefineEditText::Params params;
    params.hasFont = old.Has(kvx::edit_text::kHasFont);
    params.hasMaxLength = old.Has(kvx::edit_text::kHasMaxLength);
    params.hasColor = old.Has(kvx::edit_text::kHasTextColor);
    params.readOnly = !part.editable;
    params.password = part.lineType == 3;
    params.multiline = part.lineType == 1 || part.lineType == 2;
    params.wordWrap = part.lineType == 2;
    params.hasText = true;
    params.html = true;
    params.border = part.border != 0;
    params.noSelect = !part.editable && !part.selectable;
    params.fontId = old.fontId;
    params.height = old.fontHeight;
    // A part without a colour of its own keeps the text's colour.
    const uint32_t argb = part.color == kUnset ? old.color : uint32_t(part.color);
    params.color = FColor(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24));
    params.maxLength = old.maxLength;
    params.variableName = old.variableName;
    params.initialText = newText;
    FMovieWriter writer;
    FDTDefineEditText tag(writer, FRect(old.bounds.xmin, old.bounds.ymin, old.bounds.xmax, old.bounds.ymax), params);
    ReplacePayload payload;
    payload.target = &target;
    payload.body = kvx::WrittenTagBody(tag);
    payload.tagCode = TagCode::DefineEditText;
    return payload;
}

// Kind 2: the edit text as plain text with a new embedded font.
void PlainEditText(const CSWFBaseParse& parse, const CSWFTag& target, const kvx::DefineEditTextRecord& old,
                   const CReplaceText& part, const std::string& newText, ReplacePayloadVector& payloads, ApplyRun& run)
{
    ModelRun model;
    const std::u16string wide = Utf8ToWideString(newText);
    zelText text;
    text.kind = zelText::kDynamic;
    zelDynaTextInfo& info = text.dynaInfo;
    info.initialText = wide;
    info.flags = old.flags;
    info.SetHasText(!wide.empty());
    info.SetSelectable(part.editable || part.selectable);
    info.SetReadOnly(!part.editable);
    info.SetBorder(part.border != 0);
    info.SetMultiline(part.lineType == 1 || part.lineType == 2);
    info.SetWordWrap(part.lineType == 2);
    info.SetPassword(part.lineType == 3);
    info.SetHasTextColor(true);
    info.textColor = ColorOf(part.color == kUnset ? int32_t(old.color) : part.color);
    if (!old.variableName.empty()) info.SetVariableName(Utf8ToWideString(parse.SwfStringToUtf8(old.variableName)));
    info.fontHeight = part.height == kUnset ? old.fontHeight : HeightInTwips(part.height);
    info.maxLength = old.maxLength;
    info.alignment = uint8_t(part.alignment);
    info.leftMargin = int16_t(old.leftMargin);
    info.rightMargin = int16_t(old.rightMargin);
    info.indent = int16_t(old.indent);
    info.leading = old.leading;
    // The new font is embedded, so the text names it even when it named none.
    info.SetHasFont(true);
    info.SetFlag(zelDynaTextInfo::kHasFontClass, false);
    text.bounds.Set(old.bounds.xmin, old.bounds.ymin, old.bounds.xmax, old.bounds.ymax);

    zelFont& font = FontWithGlyphs(part, wide);
    info.font = &font;
    const bool outlines = old.Has(kvx::edit_text::kUseOutlines);
    if (EmitRewrittenFont(font, run, outlines) == 0) return NoIdLeft(target, run);
    text.Layout();
    text.RefreshGlyphRecords();

    FMovieWriter writer;
    zelSWFEngine::BuildTextRecords(writer, text);
    for (const kvx::WrittenTag& tag : kvx::WrittenTags(writer)) {
        if (tag.code != TagCode::DefineEditText) continue;
        ReplacePayload payload;
        payload.target = &target;
        payload.body = tag.body;
        payload.tagCode = TagCode::DefineEditText;
        payloads.PushBack(payload);
        return;
    }
}

} // namespace

void LoadTextReplacement(const CSWFBaseParse& parse, const CReplaceRecord& record, ReplacePayloadVector& payloads,
                         ApplyRun& run)
{
    const CSWFTag* target = record.target;
    if (!target) return;
    const int32_t kind = record.text.textKind;
    const uint16_t code = target->tagCode;
    const std::string text = WithCrLf(record.text.text);
    if (kind == kStaticText && (code == TagCode::DefineText || code == TagCode::DefineText2))
        return RewriteStaticText(parse, record, text, payloads, run);
    if ((kind != kPlainEditText && kind != kHtmlEditText) || code != TagCode::DefineEditText) return;

    kvx::RecordReader in(parse.GetRecordBody(*target));
    const kvx::DefineEditTextRecord old = kvx::ReadDefineEditText(in);
    run.SetCurrentText(&text);
    std::string provided;
    run.TextProvider()(provided);
    run.SetCurrentText(nullptr);
    if (kind == kHtmlEditText)
        payloads.PushBack(HtmlEditText(*target, old, record.text, provided));
    else
        PlainEditText(parse, *target, old, record.text, provided, payloads, run);
}

} // namespace kvx
