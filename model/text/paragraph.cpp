#include "model/text/paragraph.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "util/utf.h"

namespace {

// A run's stream holds its format's (at least six int32 and three string
// lengths) and its text's length.
constexpr uint64_t kMinRunBytes = 6 * 4 + 4 * 4;

} // namespace

void CTextRun::WriteToBinStream(oBinStream& out) const
{
    format.WriteToBinStream(out);
    // Text beyond 7 bits goes in the wide form, which keeps every character
    // whatever the legacy code page holds; readers take either form.
    out.WriteText(WideToUtf8String(text));
}

bool CTextRun::ReadFromBinStream(iBinStream& in)
{
    format.ReadFromBinStream(in);
    in.ReadWString(text);
    return in.Good();
}

CParagraph::CParagraph(CTextEditBase* editBase, int32_t first, int32_t align, int32_t lineSpacing, int32_t left,
                       int32_t right, int32_t firstIndent)
    : owner(editBase), newParagraph(first), alignment(align), spacing(lineSpacing), leftMargin(left),
      rightMargin(right), indent(first ? firstIndent : 0)
{
}

void CParagraph::AddRun(std::unique_ptr<CTextRun> run)
{
    run->SetLine(this);
    runs.push_back(std::move(run));
}

size_t CParagraph::GetTextLength() const
{
    size_t length = 0;
    for (const auto& run : runs) length += run->GetLength();
    return length;
}

std::u16string CParagraph::GetText() const
{
    std::u16string text;
    for (const auto& run : runs) text += run->text;
    return text;
}

void CParagraph::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(newParagraph).WriteInt32(height).WriteInt32(ascent).WriteInt32(top);
    out.WriteInt32(alignment).WriteInt32(spacing).WriteInt32(leftMargin).WriteInt32(rightMargin).WriteInt32(indent);
    out.WriteInt32(int32_t(runs.size()));
    for (const auto& run : runs) run->WriteToBinStream(out);
}

bool CParagraph::ReadFromBinStream(iBinStream& in)
{
    in.ReadInt32(newParagraph).ReadInt32(height).ReadInt32(ascent).ReadInt32(top);
    in.ReadInt32(alignment).ReadInt32(spacing).ReadInt32(leftMargin).ReadInt32(rightMargin).ReadInt32(indent);
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, kMinRunBytes, "text run")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto run = std::make_unique<CTextRun>();
        if (!run->ReadFromBinStream(in)) return false;
        AddRun(std::move(run));
    }
    return in.Good();
}
