/*
 * Reads and writes the body of an editable text field. The flags word comes right after the bounds
 * and decides which optional fields follow, so both functions test the same flags in the same
 * order and must be changed together.
 */
#include "swf/records/edit_text.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

namespace kvx {

DefineEditTextRecord ReadDefineEditText(RecordReader& in)
{
    using namespace edit_text;
    DefineEditTextRecord text;
    text.id = in.U16();
    text.bounds = in.Rect();
    text.flags = in.U16();
    if (text.Has(kHasFont)) text.fontId = in.U16();
    if (text.Has(kHasFontClass)) text.fontClass = in.String();
    // Depends on the same flag as the font id but is stored after the class name, so the two
    // cannot be read in one step.
    if (text.Has(kHasFont)) text.fontHeight = in.U16();
    if (text.Has(kHasTextColor)) text.color = in.Color(true);
    if (text.Has(kHasMaxLength)) text.maxLength = in.U16();
    if (text.Has(kHasLayout)) {
        text.align = in.U8();
        text.leftMargin = in.U16();
        text.rightMargin = in.U16();
        text.indent = in.U16();
        text.leading = in.S16();
    }
    // Has no flag of its own and is present even when empty.
    text.variableName = in.String();
    if (text.Has(kHasText)) text.initialText = in.String();
    return text;
}

void WriteDefineEditText(FBitStream& out, const DefineEditTextRecord& text)
{
    using namespace edit_text;
    out.WriteWord(text.id);
    WriteRect(out, text.bounds);
    // Written as it stands, not derived from the fields: a value set without its flag is left out
    // of the output.
    out.WriteWord(text.flags);
    if (text.Has(kHasFont)) out.WriteWord(text.fontId);
    if (text.Has(kHasFontClass)) out.WriteString(text.fontClass);
    if (text.Has(kHasFont)) out.WriteWord(text.fontHeight);
    if (text.Has(kHasTextColor)) WriteColor(out, text.color, true);
    if (text.Has(kHasMaxLength)) out.WriteWord(text.maxLength);
    if (text.Has(kHasLayout)) {
        out.WriteByte(text.align);
        out.WriteWord(text.leftMargin);
        out.WriteWord(text.rightMargin);
        out.WriteWord(text.indent);
        // The cast keeps the bit pattern of a negative leading: -20 is written as 0xFFEC, which
        // S16 reads back as -20.
        out.WriteWord(static_cast<uint16_t>(text.leading));
    }
    out.WriteString(text.variableName);
    if (text.Has(kHasText)) out.WriteString(text.initialText);
}

} // namespace kvx
