/*
 * Turns a placed character key into one record on the class tag table's stream.
 * WriteInstanceRecord chooses the record by the type of the placed object and hands it to the
 * table. Sprite and button records start with the shared part from CFLACKey::Write and append
 * their own fields, a symbol has the shared part alone, and a video writes a layout of its own.
 * The order of the writes is the layout, and the target version decides which fields exist.
 */
#include "fla/instance_records.h"

#include "fla/component_param.h"
#include "fla/filter_list.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/picture_object.h"
#include "fla/text_record.h"
#include "fla/timeline_records.h"
#include "model/timeline/character.h"
#include "model/timeline/character_key.h"
#include "model/timeline/tween_math.h"
#include "model/text/text.h"
#include "model/video/video.h"

namespace kvx {

namespace {

constexpr uint32_t kFiltersFollow = 0x01000000;
constexpr uint16_t kEffectNone = 0;
constexpr uint16_t kEffectAdvanced = 3;

} // namespace

// The record keeps a reference to the key, so the key must outlive it.
CFLACKey::CFLACKey(const zelCharacterKey& key) : key_(key), first_(key.GetCharacter(0))
{
    // A key without entries gets a default entry owned by the record, so FirstEntry can
    // dereference without a check.
    if (!first_) {
        identity_ = std::make_unique<zelCharacter>();
        first_ = identity_.get();
    }
}

const zelCharacter& CFLACKey::FirstEntry() const { return *first_; }

int32_t CFLACKey::Write(CFlaClassTagTable& table)
{
    FlaStream& out = table.Stream();
    const int version = FlaTargetVersion();
    const zelCharacter& entry = FirstEntry();
    const zelMatrix& m = entry.matrix;
    const IntPoint anchor = KeyPosition(key_, m);
    out.WriteByte(0).WriteUInt16(0);
    // The casts keep the bits of negative coordinates: -20 goes out as 0xFFFFFFEC.
    out.WriteUInt32(uint32_t(anchor.x)).WriteUInt32(uint32_t(anchor.y));
    if (version >= 8) out.WriteByte(0).WriteByte(key_.bitmapCaching);
    out.WriteByte(version <= 6 ? 10 : version == 7 ? 14 : 19);
    out.WriteMatrix(m).WriteInt32(0).WriteByte(1);
    // The transform is written even when it is the identity; only the code after it changes, 0 or
    // 3.
    out.WriteColorTransform(entry.cxform).WriteUInt16(entry.cxform.IsIdentity() ? kEffectNone : kEffectAdvanced);
    out.WriteUInt16(0).WriteInt32(-1).WriteText("");
    const zelObj* placed = key_.GetPlacedObject();
    out.WriteInt32(int32_t(placed ? placed->characterId : 0));
    if (version >= 8) {
        if (entry.filters.empty()) {
            out.WriteInt32(0);
        } else {
            out.WriteUInt32(kFiltersFollow);
            WriteFilterList(out, entry.filters);
        }
    }
    // Version 7 writes 0 whatever the key's blend mode; from version 8 a mode of 0 becomes 1 and
    // others pass unchanged.
    if (version >= 7) out.WriteByte(version == 7 ? 0 : key_.blendMode == 0 ? 1 : key_.blendMode).WriteUInt16(0);
    return objectIndex;
}

int32_t CFLASprite::Write(CFlaClassTagTable& table)
{
    CFLACKey::Write(table);
    FlaStream& out = table.Stream();
    const bool modern = FlaTargetVersion() >= 7;
    out.WriteByte(modern ? 8 : 6);
    WriteFrameScript(table, key_.clipActions.get(), nullptr);
    out.WriteText(key_.instanceName).WriteByte(2);
    // Without clip actions the list stays empty and the count below is 0.
    const auto params = key_.clipActions ? CollectComponentParams(*key_.clipActions)
                                         : std::vector<std::unique_ptr<CFlaComponentParam>>{};
    out.WriteInt32(int32_t(params.size()));
    for (const auto& param : params) param->Write(out);
    out.WriteInt32(1).WriteInt32(0).WriteInt32(1);
    if (modern) out.WriteInt32(1).WriteByte(0).WriteText("");
    return objectIndex;
}

int32_t CFLAButton::Write(CFlaClassTagTable& table)
{
    CFLACKey::Write(table);
    FlaStream& out = table.Stream();
    out.WriteByte(FlaTargetVersion() >= 7 ? 11 : 8);
    WriteFrameScript(table, key_.clipActions.get(), nullptr);
    out.WriteByte(0).WriteText(key_.instanceName).WriteInt32(0);
    return objectIndex;
}

// Does not call CFLACKey::Write, so the colour effect, filters and blend mode stay out of a
// video's record. The placed object must be a video, which WriteInstanceRecord has checked.
int32_t CFLAVideo::Write(CFlaClassTagTable& table)
{
    FlaStream& out = table.Stream();
    out.WriteByte(0);
    WritePictureObjectTail(out);
    out.WriteByte(3).WriteMatrix(FirstEntry().matrix);
    const auto* video = static_cast<const zelVideo*>(key_.GetPlacedObject());
    // A 320 by 240 video gives the box 0, 6400, 0, 4800.
    out.WriteInt32(0).WriteInt32(int32_t(video->width) * 20).WriteInt32(0).WriteInt32(int32_t(video->height) * 20);
    out.WriteUInt16(0).WriteText(key_.instanceName).WriteInt32(1).WriteUInt16(video->characterId);
    return objectIndex;
}

int32_t WriteInstanceRecord(const zelCharacterKey& key, CFlaClassTagTable& table)
{
    const zelObj* placed = key.GetPlacedObject();
    if (!placed) return -1;
    switch (placed->Type()) {
    case GObjVideo: {
        CFLAVideo record(key);
        return table.WriteObject(record);
    }
    case GObjShape: {
        CFLASymbol record(key);
        return table.WriteObject(record);
    }
    case GObjText: {
        // Only static texts follow the table's setting; other kinds become text records whatever
        // it says.
        if (static_cast<const zelText*>(placed)->kind == zelText::kStatic && table.staticTextsAsSymbols) {
            CFLASymbol record(key);
            return table.WriteObject(record);
        }
        CFLAText record(key);
        return table.WriteObject(record);
    }
    case GObjButton: {
        CFLAButton record(key);
        return table.WriteObject(record);
    }
    case GObjSprite: {
        CFLASprite record(key);
        return table.WriteObject(record);
    }
    default: return -1;
    }
}

} // namespace kvx
