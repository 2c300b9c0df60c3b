// The stream form of character keys: the current layout and, for data up to
// version 2.2, the one without the per-frame flag.
#include "model/timeline/character_key.h"

#include "model/action/zel_action.h"
#include "model/library/object_refs.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>

namespace kvx {

namespace {

// An entry's matrix (24 bytes), colour transform (32) and ratio (2).
constexpr uint64_t kEntryBytes = 58;
// A key covers frames of one movie, which has at most this many.
constexpr int32_t kMostFrames = 65535;

bool HasPerFrameFlag()
{
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    return keeper.AtCurrentVersion() || keeper.CompareVersion(2, 2) > 0;
}

} // namespace

void zelCharacterKey::WriteRange(oBinStream& out, size_t first, size_t count) const
{
    first = std::min(first, slots_);
    count = std::min(count, slots_ - first);
    WriteObjectRef(out, character_);
    out.WriteInt16(depth).WriteText(instanceName).WriteInt16(clipDepth);
    out.WriteBool(clipActions != nullptr);
    if (clipActions) clipActions->WriteToBinStream(out);
    out.WriteInt32(transformPointX).WriteInt32(transformPointY).WriteInt32(colorEffect).WriteUInt32(tint);
    out.WriteBool(perFrame_).WriteInt32(int32_t(count));
    if (perFrame_) {
        for (size_t i = first; i < first + count; ++i) entries_[i]->WriteToBinStream(out);
    } else if (!entries_.empty() && count > 0) {
        entries_.front()->WriteToBinStream(out);
    } else {
        // A range of no frames keeps no entry when it is read back.
        zelCharacter().WriteToBinStream(out);
    }
}

bool zelCharacterKey::ReadFromBinStream(iBinStream& in)
{
    FreeEntries();
    SetCharacter(ReadObjectRef(in));
    bool hasActions = false;
    in.ReadInt16(depth).ReadText(instanceName).ReadInt16(clipDepth).ReadBool(hasActions);
    if (in.Failed()) return false;
    clipActions.reset();
    if (hasActions) {
        clipActions = std::make_unique<zelAction>();
        if (!clipActions->ReadFromBinStream(in)) {
            in.AddContext("clip actions");
            return false;
        }
    }
    in.ReadInt32(transformPointX).ReadInt32(transformPointY).ReadInt32(colorEffect).ReadUInt32(tint);
    perFrame_ = true;
    if (HasPerFrameFlag()) in.ReadBool(perFrame_);
    int32_t count = 0;
    in.ReadInt32(count);
    extraValue = 0;
    if (in.Failed()) return false;
    if (count > kMostFrames)
        return in.Fail("character key of " + std::to_string(count) + " frames, more than a movie has");
    if (!in.CheckCount(count, perFrame_ ? kEntryBytes : 0, "character entry")) return false;
    const size_t stored = perFrame_ ? size_t(count) : 1;
    for (size_t i = 0; i < stored; ++i) {
        std::unique_ptr<zelCharacter> entry = DefaultEntry();
        if (!entry->ReadFromBinStream(in)) return false;
        entries_.push_back(std::move(entry));
    }
    slots_ = size_t(count);
    if (slots_ == 0) entries_.clear();
    return true;
}

} // namespace kvx
