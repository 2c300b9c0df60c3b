/*
 * Turns the typed values of a static or edit text record into named properties on its tag, in a
 * set order. Both functions only add to the tag they are given. Fonts arrive already looked up,
 * and a null font leaves out the font name while the rest is still added.
 */
#include "swf/parse/text_properties.h"

#include "swf/parse/definition_texts.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/edit_text.h"
#include "swf/records/text_records.h"

#include <string>

namespace kvx {

namespace {

using namespace edit_text;

// The flag properties every field gets, in their order; an inverted one is
// "yes" when its flag is clear.
struct FlagProperty {
    const char* key;
    uint16_t flag;
    bool inverted;
};
// With inverted set, the flag's meaning is turned round by the comparison in
// AddEditTextProperties: a field with kNoSelect set gives true != true, so "Selectable" gets the
// text for false.
constexpr FlagProperty kFlagProperties[] = {
    {"Is Input Text", kReadOnly, true},  {"Show As Password", kPassword, false},
    {"Multiline", kMultiline, false},    {"Word Wrap", kWordWrap, false},
    {"Use Outlines", kUseOutlines, false}, {"Is HTML", kHtml, false},
    {"Has Border", kBorder, false},      {"Selectable", kNoSelect, true},
    {"AutoSize", kAutoSize, false},      {"WasStatic", kWasStatic, false},
    {"HasFontClass", kHasFontClass, false},
};

} // namespace

void AddTextProperties(CSWFTag& text, const DefineTextRecord& record, const CSWFTag* firstFont,
                       std::string_view characters)
{
    // A text without records has no first record to describe, but still gets its "Text String"
    // below.
    if (!record.records.empty()) {
        const TextRecord& first = record.records.front();
        if (firstFont) text.AddProperty("Using Font", firstFont->GetPropertyText("Font Name"));
        if (first.color) text.AddProperty("Text Color", ArgbText(*first.color));
        // Tests the record's own font id, not firstFont: a first record naming font 0 links no
        // font, yet its height is still shown.
        if (first.fontId) text.AddProperty("Using Font Height", first.height);
    }
    text.AddProperty("Text String", std::string(characters));
}

void AddEditTextProperties(CSWFTag& text, const DefineEditTextRecord& field, const CSWFTag* font,
                           const EditTextStrings& strings)
{
    if (field.Has(kHasFontClass)) text.AddProperty("Using Font Class", std::string(strings.fontClass));
    if (font) {
        text.AddProperty("Using Font", font->GetPropertyText("Font Name") + "(" + font->FormatLabel(false, false) + ")");
        text.AddProperty("Using Font Height", field.fontHeight);
    }
    if (field.Has(kHasTextColor)) text.AddProperty("Text Color", ArgbText(field.color));
    if (field.Has(kHasMaxLength)) text.AddProperty("Max Length", field.maxLength);
    if (field.Has(kHasLayout)) {
        text.AddProperty("Align", field.align);
        text.AddProperty("Left Margin", field.leftMargin);
        text.AddProperty("Right Margin", field.rightMargin);
        text.AddProperty("Indent", field.indent);
        text.AddProperty("Leading", uint16_t(field.leading));  // signed in the movie, shown unsigned
    }
    text.AddProperty("Veriable Name", std::string(strings.variableName));
    if (field.Has(kHasText)) text.AddProperty("Initial Text", std::string(strings.initialText));
    // Every row adds a property whether its flag is set or clear, so fields always list the same
    // flags.
    for (const FlagProperty& property : kFlagProperties)
        text.AddProperty(property.key, YesNo(field.Has(property.flag) != property.inverted));
}

} // namespace kvx
