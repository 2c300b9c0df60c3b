#include "swf/write/edit_text_tag.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

FDTDefineEditText::FDTDefineEditText(FMovieWriter& writer, const FRect& bounds, const Params& params)
    : id_(writer.NextCharacterId()), bounds_(bounds), params_(params)
{
    params_.color.SetWithAlpha(true);
}

void FDTDefineEditText::Write(FBitStream& out)
{
    const Params& p = params_;
    FBitStream body;
    body.WriteWord(id_);
    bounds_.Write(body);
    // The font-class and was-static flags stay clear.
    for (const bool flag : {p.hasText, p.wordWrap, p.multiline, p.password, p.readOnly, p.hasColor, p.hasMaxLength,
                            p.hasFont, false, p.autoSize, p.hasLayout, p.noSelect, p.border, false, p.html,
                            p.useOutlines})
        body.WriteBits(flag, 1);
    if (p.hasFont) {
        body.WriteWord(p.fontId);
        body.WriteWord(p.height);
    }
    if (p.hasColor) p.color.Write(body);
    if (p.hasMaxLength) body.WriteWord(p.maxLength);
    if (p.hasLayout) {
        body.WriteByte(p.alignment);
        body.WriteWord(p.leftMargin);
        body.WriteWord(p.rightMargin);
        body.WriteWord(p.indent);
        body.WriteWord(static_cast<uint16_t>(p.leading));
    }
    FString(p.variableName).Write(body, true);
    if (p.hasText) FString(p.initialText).Write(body, true);
    kvx::WriteTag(out, kCode, body);
}
