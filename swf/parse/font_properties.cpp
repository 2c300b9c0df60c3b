/*
 * Turns font records that are already decoded into the named rows shown for a tag. The functions
 * read nothing from the movie and keep no state; they append with AddProperty, so the order of the
 * calls is the order of the rows. The caller picks the tag that receives them: OnDefineFont2N
 * passes the new font, ParseDefineFontInfo the font it found by id, and the DefineFont4 and
 * DefineFontName handlers the record itself.
 */
#include "swf/parse/font_properties.h"

#include "swf/parse/definition_texts.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/font_metadata.h"
#include "swf/records/font_records.h"

#include <string>

namespace kvx {

namespace {

// A SWF 5 movie gets no language row, whatever the record's language field holds; a SWF 6 movie
// does.
constexpr uint8_t kFirstVersionWithLanguage = 6;

} // namespace

void AddFontProperties(CSWFTag& font, const DefineFont2Record& record, std::string_view name, uint8_t swfVersion)
{
    font.AddProperty("Font Name", std::string(name));
    // The true marks a DefineFont2 or DefineFont3; AddFontInfoProperties passes false at the same
    // place.
    font.AddProperty("Encoding", FontEncodingText(record.ansi, record.shiftJis, record.smallText, true, swfVersion));
    font.AddProperty("Is Italic", YesNo(record.italic));
    font.AddProperty("Is Bold", YesNo(record.bold));
    font.AddProperty("Wide Code", YesNo(record.wideCodes));
    font.AddProperty("Wide Offset", YesNo(record.wideOffsets));
    font.AddProperty("Has Layout", YesNo(record.hasLayout));
    if (swfVersion >= kFirstVersionWithLanguage) font.AddProperty("Language Code", LanguageCodeText(record.language));
    font.AddProperty("Glyphs Count", record.glyphCount);
    // Unknown codes end the list here, so the ascent, descent and leading are left out too, even
    // if record.layout is set.
    if (!record.codes) return;
    // A font of zero glyphs gets no table but can still show its layout.
    if (record.glyphCount > 0)
        font.AddProperty("Code Table", FontCodeRunsText({record.wideCodes, *record.codes}, swfVersion));
    if (record.layout) {
        font.AddProperty("Font Ascent", record.layout->ascent);
        font.AddProperty("Font Descent", record.layout->descent);
        font.AddProperty("Font Leading", record.layout->leading);
    }
}

void AddFontInfoProperties(CSWFTag& font, const DefineFontInfoRecord& info, std::string_view name,
                           const FontCodeTable& codes, uint8_t swfVersion)
{
    font.AddProperty("Font Name", std::string(name));
    font.AddProperty("Encoding", FontEncodingText(info.ansi, info.shiftJis, info.smallText, false, swfVersion));
    font.AddProperty("Is Italic", YesNo(info.italic));
    font.AddProperty("Is Bold", YesNo(info.bold));
    font.AddProperty("Wide Code", YesNo(info.wideCodes));
    if (swfVersion >= kFirstVersionWithLanguage) font.AddProperty("Language Code", LanguageCodeText(info.language));
    // ParseDefineFontInfo has already cut these codes to the font's glyph count: 100 codes for a
    // font of 90 glyphs list 90.
    font.AddProperty("Code Table", FontCodeListText(codes, swfVersion));
}

void AddFontProperties(CSWFTag& record, const DefineFont4Record& font, std::string_view name)
{
    record.AddProperty("Font ID", font.id);
    record.AddProperty("Has Font Data", YesNo(font.hasFontData));
    record.AddProperty("Italic", YesNo(font.italic));
    record.AddProperty("Bold", YesNo(font.bold));
    record.AddProperty("Font Name", std::string(name));
}

void AddFontNameProperties(CSWFTag& record, const DefineFontNameRecord& font, std::string_view name,
                           std::string_view copyright)
{
    record.AddProperty("Font ID", font.fontId);
    record.AddProperty("Font Name", std::string(name));
    record.AddProperty("Font Copyright", std::string(copyright));
}

void AddCsmTextSettingsProperties(CSWFTag& text, const CsmTextSettingsRecord& settings)
{
    // The flag is a number, and every value but 0 reads as true. The prefix tells these rows from
    // the text's own, since they share its tag.
    text.AddProperty("CSMTextSetting use Flash type", settings.useFlashType != 0 ? "true" : "false");
    text.AddProperty("CSMTextSetting grid fit", settings.gridFit);
    text.AddProperty("CSMTextSetting thickness", settings.thickness);
    text.AddProperty("CSMTextSetting sharpness", settings.sharpness);
}

} // namespace kvx
