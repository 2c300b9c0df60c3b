/*
 * Maps the caller's text field parameters onto a DefineEditText record and writes it as a tag. The
 * constructor does all the mapping and takes the character id, so Write only encodes what is
 * stored.
 */
#include "swf/write/edit_text_tag.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

namespace kvx {

using namespace kvx::edit_text;

FDTDefineEditText::FDTDefineEditText(FMovieWriter& writer, const FRect& bounds, const Params& p)
{
    text_.id = writer.NextCharacterId();
    text_.bounds = bounds.Value();
    // Pairs each bool with its flag bit, so a new option needs one more row here and no further
    // branch.
    const struct {
        bool set;
        uint16_t flag;
    } flags[] = {
        {p.hasText, kHasText},     {p.wordWrap, kWordWrap},   {p.multiline, kMultiline},
        {p.password, kPassword},   {p.readOnly, kReadOnly},   {p.hasColor, kHasTextColor},
        {p.hasMaxLength, kHasMaxLength}, {p.hasFont, kHasFont}, {p.autoSize, kAutoSize},
        {p.hasLayout, kHasLayout}, {p.noSelect, kNoSelect},   {p.border, kBorder},
        {p.html, kHtml},           {p.useOutlines, kUseOutlines},
    };
    for (const auto& [set, flag] : flags)
        if (set) text_.flags |= flag;
    // The values are stored whether or not their flags are set: a maxLength of 50 with
    // hasMaxLength false is kept in the record, but its flag stays clear.
    text_.fontId = p.fontId;
    text_.fontHeight = p.height;
    text_.color = p.color.Argb();
    text_.maxLength = p.maxLength;
    text_.align = p.alignment;
    text_.leftMargin = p.leftMargin;
    text_.rightMargin = p.rightMargin;
    text_.indent = p.indent;
    text_.leading = p.leading;
    text_.variableName = p.variableName;
    text_.initialText = p.initialText;
}

void FDTDefineEditText::Write(FBitStream& out)
{
    FBitStream body;
    kvx::WriteDefineEditText(body, text_);
    kvx::WriteTag(out, kCode, body);
}

} // namespace kvx
