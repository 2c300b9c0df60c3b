// DefineEditText: a dynamic or input text field, described entirely by its
// properties. Its font is a dependency, and so is every font that a FONT tag
// of its HTML text names.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/text_properties.h"
#include "swf/records/edit_text.h"
#include "util/html_tokenizer.h"
#include "util/utf.h"

#include <set>

namespace kvx {

using namespace kvx::edit_text;

void TagWalker::ParseDefineEditText()
{
    const DefineEditTextRecord read = ReadDefineEditText(Bytes());
    currentCharacterId_ = read.id;
    CSWFTag& text = *AddRootRecord(std::make_unique<CSWFTag>(read.id, TagCode::DefineEditText, pendingSequence_,
                                                             header_.pendingStart, header_.pendingLength));
    text.bounds = read.bounds;
    CSWFTag* font = read.Has(kHasFont) && read.fontId != 0 ? LinkEditTextFont(text, read.fontId) : nullptr;
    const std::string initial = read.Has(kHasText) ? SwfStringToUtf8(read.initialText) : std::string();
    if (read.Has(kHasText) && read.Has(kHtml)) LinkHtmlFonts(text, initial);
    const std::string fontClass = read.Has(kHasFontClass) ? SwfStringToUtf8(read.fontClass) : std::string();
    AddEditTextProperties(text, read, font, {fontClass, SwfStringToUtf8(read.variableName), initial});
}

// Only a DefineFont, DefineFont2 or DefineFont3 of the id is the field's
// font; the id is referenced either way.
CSWFTag* TagWalker::LinkEditTextFont(CSWFTag& text, uint16_t fontId)
{
    text.referencedIds.insert(fontId);
    CSWFTag* font = fonts_.FindFont(fontId);
    if (!font) return nullptr;
    font->placingTimelines.insert(text.characterId);
    if (!text.FindById(fontId, false)) text.AddChild(font);
    return font;
}

// Fonts are found by the exact name in a FONT tag's FACE; a font named by a
// DefineFontName record is found under that name too. A face met again
// links nothing new.
void TagWalker::LinkHtmlFonts(CSWFTag& text, const std::string& html)
{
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

} // namespace kvx
