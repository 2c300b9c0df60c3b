/*
 * Carries the state shared by model objects through saving, loading and copying, and decodes SWF
 * values from the tag bytes an object keeps. Tag bytes enter through SetTagBytes, which also
 * points the reader at them, whether they come from a model stream, a raw data stream or another
 * object. The stream layout has no field markers, so writing and reading depend on the same field
 * order. Placements are borrowed pointers, told when the object is destroyed.
 */
#include "model/object/zel_obj.h"

#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/value/swf_conversions.h"
#include "util/utf.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <limits>

namespace kvx {

namespace {

// Kept bytes arrive in pieces of this size, so a count the data does not
// back never becomes one large allocation.
constexpr size_t kLoadChunk = 64 * 1024;

// The order is left, top, right, bottom, and ReadRectFields relies on it.
void WriteRectFields(oBinStream& out, const Rect& r)
{
    out.WriteInt32(r.left).WriteInt32(r.top).WriteInt32(r.right).WriteInt32(r.bottom);
}

void ReadRectFields(iBinStream& in, Rect& r)
{
    in.ReadInt32(r.left).ReadInt32(r.top).ReadInt32(r.right).ReadInt32(r.bottom);
}

} // namespace

zelObj::zelObj()
{
    zelDataKeeper::StampObject(*this);
}

zelObj::~zelObj()
{
    for (zelObjPlacement* placement : placements_) placement->ForgetObject();
}

void zelObj::SetTagBytes(std::vector<uint8_t> bytes)
{
    tagBytes_ = std::move(bytes);
    // The reader only views the bytes, so it must be attached again whenever the vector's storage
    // changes.
    reader_.Attach(tagBytes_);
}

void zelObj::AddPlacement(zelObjPlacement* placement)
{
    // Null is ignored, and a placement added twice is held once, so one removal is enough.
    if (placement) placements_.insert(placement);
}

void zelObj::RemovePlacement(zelObjPlacement* placement)
{
    placements_.erase(placement);
}

void zelObj::WriteToBinStream(oBinStream& out) const
{
    // A change of order or width here needs the same change in the Current branch of
    // ReadFromBinStream. The type, marker, edge bounds, creator stamps and flagWord are not
    // written.
    out.WriteUInt16(characterId);
    out.WriteBytes(tagBytes_);
    out.WriteText(name);
    matrix.WriteToBinStream(out);
    cxform.WriteToBinStream(out);
    WriteRectFields(out, bounds);
    out.WriteByte(exportState);
    out.WriteUInt16(tagCode);
    out.WriteBool(exportInFirstFrame);
    out.WriteText(linkageName);
    out.WriteText(importSource);
    out.WriteText(className);
}

// At the current version a reader takes exactly what its writer writes;
// the older layouts are for data of older versions.
zelObj::Layout zelObj::ChooseLayout()
{
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    if (keeper.AtCurrentVersion()) return Layout::Current;
    // Tested before the next line, whose range also takes in 1.0 but whose layout has one more
    // string.
    if (keeper.CompareVersion(1, 0) == 0) return Layout::V1_0;
    if (keeper.CompareVersion(2, 0) <= 0) return Layout::UpTo2_0;
    if (keeper.CompareVersion(2, 2) > 0) return Layout::Current;
    return Layout::UpTo2_2;
}

bool zelObj::ReadFromBinStream(iBinStream& in)
{
    // The fields up to exportState are common to all layouts. Single reads are not checked, so
    // when this returns false the object may already be partly overwritten.
    in.ReadUInt16(characterId);
    std::vector<uint8_t> kept;
    in.ReadBlob(kept);
    SetTagBytes(std::move(kept));
    in.ReadText(name);
    matrix.ReadFromBinStream(in);
    cxform.ReadFromBinStream(in);
    ReadRectFields(in, bounds);
    in.ReadByte(exportState);

    const Layout layout = ChooseLayout();
    if (layout == Layout::Current) {
        in.ReadUInt16(tagCode);
        in.ReadBool(exportInFirstFrame);
        in.ReadText(linkageName).ReadText(importSource).ReadText(className);
        return in.Good();
    }
    // Five int16; the second is the tag code.
    int16_t skipped = 0;
    // The older layouts carry no exportInFirstFrame, which keeps the value it had. Strings a
    // layout lacks are left alone too: className up to 2.0, and importSource as well in 1.0.
    in.ReadInt16(skipped).ReadUInt16(tagCode).ReadInt16(skipped).ReadInt16(skipped).ReadInt16(skipped);
    in.ReadText(linkageName);
    if (layout != Layout::V1_0) in.ReadText(importSource);
    if (layout == Layout::UpTo2_2) in.ReadText(className);
    return in.Good();
}

int zelObj::Copy(zelObj* target) const
{
    if (!target) return -1;
    if (target == this) return 1;
    target->SetTagBytes(tagBytes_);
    // SetTagBytes left the target's reader at the start of its own bytes. This moves it to the
    // same position and body bounds, still viewing the target's copy and not this object's vector.
    target->reader_.CopyState(reader_, target->tagBytes_);
    target->characterId = characterId;
    target->name = name;
    target->cxform = cxform;
    target->matrix = matrix;
    target->bounds = bounds;
    target->marker = marker;
    target->exportState = exportState;
    target->tagCode = tagCode;
    target->exportInFirstFrame = exportInFirstFrame;
    target->linkageName = linkageName;
    target->importSource = importSource;
    target->className = className;
    target->hasEdgeBounds = hasEdgeBounds;
    target->edgeBounds = edgeBounds;
    target->creatorStamp[0] = creatorStamp[0];
    target->creatorStamp[1] = creatorStamp[1];
    target->flagWord = flagWord;
    return 1;
}

std::unique_ptr<zelObj> zelObj::Clone() const
{
    auto copy = std::make_unique<zelObj>();
    // Copy does not touch the type, so it is set here.
    copy->type = type;
    if (Copy(copy.get()) < 0) return nullptr;
    return copy;
}

void zelObj::GetUsedComponents(std::vector<zelObj*>&) const {}

int32_t zelObj::LoadDataFromStream(std::istream& in)
{
    int64_t count = 0;
    // Extraction stops at the first character that is not a digit, so the byte right behind the
    // number is already data. The upper bound keeps the count within the return type.
    if (!(in >> count) || count <= 0 || count > std::numeric_limits<int32_t>::max()) return 0;
    std::vector<uint8_t> bytes;
    while (bytes.size() < uint64_t(count)) {
        // A count of 150000 is read as 65536, 65536 and 18928 bytes. A short piece returns before
        // SetTagBytes, which leaves the old bytes in place.
        const size_t piece = size_t(std::min<uint64_t>(kLoadChunk, uint64_t(count) - bytes.size()));
        const size_t had = bytes.size();
        bytes.resize(had + piece);
        in.read(reinterpret_cast<char*>(bytes.data() + had), std::streamsize(piece));
        if (size_t(in.gcount()) != piece) return 0;
    }
    SetTagBytes(std::move(bytes));
    return int32_t(count);
}

int32_t zelObj::LoadDataFromFile(const std::string& utf8Path)
{
    const auto native = NativePath(utf8Path);
    if (!native) return 0;
    std::ifstream in(*native, std::ios::binary);
    if (!in) return 0;
    return LoadDataFromStream(in);
}

void zelObj::ReadColor(zelColor& color, bool withAlpha)
{
    // FromArgb replaces all four channels, so the caller's alpha is saved and put back when none
    // was read.
    const uint8_t alpha = color.a;
    color = zelColor::FromArgb(reader_.Bytes().Color(withAlpha));
    if (!withAlpha) color.a = alpha;
}

std::string zelObj::ReadString()
{
    return std::string(reader_.Bytes().String());
}

void zelObj::ReadRect(Rect& rect)
{
    // The record starts on a byte boundary. Bits pending from earlier fields would otherwise be
    // returned by the next bit read after it.
    reader_.ResetBits();
    const kvx::TwipsRect r = reader_.Bytes().Rect();
    rect.Set(r.xmin, r.ymin, r.xmax, r.ymax);
}

void zelObj::ReadMatrix(zelMatrix& m)
{
    reader_.ResetBits();
    MatrixFromSwf(reader_.Bytes().Matrix(), m);
}

void zelObj::ReadCxform(zelCxform& c, bool withAlpha)
{
    reader_.ResetBits();
    ReadSwfCxform(reader_.Bytes().Cxform(withAlpha), c);
}

} // namespace kvx
