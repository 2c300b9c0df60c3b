// DefineEditText: a dynamic or input text field, described entirely by its
// properties. Its font is a dependency, and so is every font that a FONT tag
// of its HTML text names.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/definition_texts.h"
#include "swf/parse/edit_text_flags.h"
#include "util/html_tokenizer.h"
#include "util/utf.h"

#include <set>

namespace {

using namespace kvx::edit_text;


// The flag properties every field gets, in their order; an inverted one is
// "yes" when its flag is clear.
struct FlagProperty {
    const char* key;
    uint16_t flag;
    bool inverted;
};
constexpr FlagProperty kFlagProperties[] = {
    {"Is Input Text", kReadOnly, true},  {"Show As Password", kPassword, false},
    {"Multiline", kMultiline, false},    {"Word Wrap", kWordWrap, false},
    {"Use Outlines", kUseOutlines, false}, {"Is HTML", kHtml, false},
    {"Has Border", kBorder, false},      {"Selectable", kNoSelect, true},
    {"AutoSize", kAutoSize, false},      {"WasStatic", kWasStatic, false},
    {"HasFontClass", kHasFontClass, false},
};

} // namespace

void kvx::TagWalker::ParseDefineEditText()
{
    currentCharacterId_ = GetWord();
    CSWFTag& text = *AddRootRecord(std::make_unique<CSWFTag>(currentCharacterId_, TagCode::DefineEditText, pendingSequence_,
                                                             header_.pendingStart, header_.pendingLength));
    currentText_ = &text;
    GetRect(text.bounds);
    const uint16_t flags = GetWord();
    const auto has = [flags](uint16_t flag) { return (flags & flag) != 0; };

    const uint16_t fontId = has(kHasFont) ? GetWord() : 0;
    if (has(kHasFontClass)) text.AddProperty("Using Font Class", SwfStringToUtf8(GetString()));
    if (has(kHasFont)) {
        const uint16_t height = GetWord();
        if (fontId != 0) {
            text.referencedIds.insert(fontId);
            if (CSWFTag* font = fonts_.FindFont(fontId)) {
                font->placingTimelines.insert(text.characterId);
                if (!text.FindById(fontId, false)) text.AddChild(font);
                text.AddProperty("Using Font",
                                 font->GetPropertyText("Font Name") + "(" + font->FormatLabel(false, false) + ")");
                text.AddProperty("Using Font Height", height);
            }
        }
    }
    if (has(kHasTextColor)) text.AddProperty("Text Color", kvx::ArgbText(GetColor(true)));
    if (has(kHasMaxLength)) text.AddProperty("Max Length", GetWord());
    if (has(kHasLayout)) {
        text.AddProperty("Align", GetByte());
        text.AddProperty("Left Margin", GetWord());
        text.AddProperty("Right Margin", GetWord());
        text.AddProperty("Indent", GetWord());
        text.AddProperty("Leading", GetWord());  // signed in the movie, shown unsigned
    }
    text.AddProperty("Veriable Name", SwfStringToUtf8(GetString()));
    if (has(kHasText)) {
        const std::string initial = SwfStringToUtf8(GetString());
        text.AddProperty("Initial Text", initial);
        if (has(kHtml)) LinkHtmlFonts(initial);
    }
    for (const FlagProperty& property : kFlagProperties)
        text.AddProperty(property.key, kvx::YesNo(has(property.flag) != property.inverted));
}

// Fonts are found by the exact name in a FONT tag's FACE; a font named by a
// DefineFontName record is found under that name too. A face met again
// links nothing new.
void kvx::TagWalker::LinkHtmlFonts(const std::string& html)
{
    CSWFTag& text = *currentText_;
    const std::u16string wide = Utf8ToWideString(html);
    HtmlTokenizer tokenizer(wide);
    HtmlToken token;
    std::set<std::u16string> linkedFaces;
    while (tokenizer.NextToken(token)) {
        if (token.kind != HtmlToken::kTag || token.text != u"FONT") continue;
        const auto face = token.attributes.find(u"FACE");
        if (face == token.attributes.end() || face->second.empty()) continue;
        if (!linkedFaces.insert(face->second).second) continue;
        for (CSWFTag* font : fonts_.FontsNamed(face->second)) {
            text.referencedIds.insert(font->characterId);
            font->placingTimelines.insert(text.characterId);
            if (!text.FindById(font->characterId, false)) text.AddChild(font);
        }
    }
}
