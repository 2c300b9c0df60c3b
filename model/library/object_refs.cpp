/*
 * Writes links between model objects as ids or font descriptions and resolves them on reading
 * through the keeper of the calling thread. An id finds only a component already in that library,
 * so the target must be added before the reference is read.
 */
#include "model/library/object_refs.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/font.h"

namespace kvx {

void WriteObjectRef(oBinStream& out, const zelObj* object)
{
    out.WriteUInt16(object ? object->characterId : 0);
}

zelObj* ReadObjectRef(iBinStream& in)
{
    uint16_t id = 0;
    in.ReadUInt16(id);
    if (in.Failed()) return nullptr;
    return zelDataKeeper::Instance().Library().FindComponent(id);
}

void WriteFontRef(oBinStream& out, const zelFont& font)
{
    out.WriteText(font.faceName);
    out.WriteBool(font.bold != 0).WriteBool(font.italic != 0).WriteBool(font.wideCodes != 0);
}

zelFont* ReadFontRef(iBinStream& in)
{
    std::string faceName;
    bool bold = false, italic = false, wideCodes = false;
    in.ReadText(faceName).ReadBool(bold).ReadBool(italic).ReadBool(wideCodes);
    if (in.Failed()) return nullptr;
    // May append a font to the library, even while that library is reading its own components.
    return zelDataKeeper::Instance().Library().GetOrCreateFont(faceName, bold, italic);
}

} // namespace kvx
