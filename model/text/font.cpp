#include "model/text/font.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

zelFont::zelFont()
{
    type = GObjFont;
}

zelFont::zelFont(std::string_view faceName, bool bold, bool italic)
    : faceName(faceName), bold(bold ? 1 : 0), italic(italic ? 1 : 0)
{
    type = GObjFont;
}

void zelFont::WriteToBinStream(oBinStream& out) const
{
    zelComponent::WriteToBinStream(out);
    out.WriteText(faceName);
    out.WriteBool(bold != 0).WriteBool(italic != 0).WriteBool(wideCodes != 0);
}

bool zelFont::ReadFromBinStream(iBinStream& in)
{
    if (!zelComponent::ReadFromBinStream(in)) return false;
    bool b = false, i = false, w = false;
    in.ReadText(faceName).ReadBool(b).ReadBool(i).ReadBool(w);
    bold = b, italic = i, wideCodes = w;
    return in.Good();
}

int zelFont::Copy(zelObj* target) const
{
    if (zelComponent::Copy(target) < 0) return -1;
    if (auto* font = dynamic_cast<zelFont*>(target)) {
        font->faceName = faceName;
        font->bold = bold;
        font->italic = italic;
        font->wideCodes = wideCodes;
    }
    return 1;
}

std::unique_ptr<zelObj> zelFont::Clone() const
{
    auto copy = std::make_unique<zelFont>();
    Copy(copy.get());
    return copy;
}

bool zelFont::Matches(std::string_view name, bool b, bool i) const
{
    return faceName == name && bold == (b ? 1 : 0) && italic == (i ? 1 : 0);
}
