// A placed instance of a library object inside one span of a layer, with
// its placement entry per frame of the span (per-frame mode) or one entry
// that stands for every frame (shared mode). A frame clip owns its keys, a
// key its entries.
#pragma once

#include "model/object/zel_obj.h"
#include "model/timeline/character.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class zelAction;
class zelFrameClip;

enum zelColorEffect : int32_t {
    ColorEffectNone = 0,
    ColorEffectAlpha = 1,
    ColorEffectTint = 2,
    ColorEffectAdvanced = 3,
};

class zelCharacterKey : public zelObjPlacement {
public:
    static constexpr uint32_t kDefaultTint = 0x80FFFFFF;

    zelCharacterKey();
    // Leaves its object's placements; frees the entries and the actions.
    virtual ~zelCharacterKey();
    zelCharacterKey(const zelCharacterKey&) = delete;
    zelCharacterKey& operator=(const zelCharacterKey&) = delete;

    // The placed object goes: the key keeps no pointer to it.
    void ForgetObject() override { character_ = nullptr; }
    // Leaves the previous object's placements and joins the new one's.
    void SetCharacter(zelObj* object);
    zelObj* GetPlacedObject() const { return character_; }

    bool IsPerFrame() const { return perFrame_; }
    // The number of frames the entries cover.
    size_t GetCount() const { return slots_; }
    // The entry of a frame; null at or past the count.
    zelCharacter* GetCharacter(size_t index) const;
    // Per frame: appends the entry. Shared: another frame of the shared
    // entry (the given one is dropped), or the entry itself for the first frame.
    void AddEntry(std::unique_ptr<zelCharacter> entry);
    // Replaces the entries by the entry for `count` frames, shared; per
    // frame when asked, each frame after the first with a copy. A null
    // entry stands for a default one.
    void SetEntries(std::unique_ptr<zelCharacter> entry, size_t count, bool perFrame);
    // Shared mode becomes per frame, each frame after the first with a copy of the first entry.
    void MakeEntriesPerFrame();
    // Per frame with entries: the first entry becomes the shared one.
    void ClearEntries();
    void FreeEntries();
    // Fewer frames drop the last ones; more frames share the entry
    // (shared mode) or get new entries with the first one's matrix, colour
    // transform and owner (per frame).
    void SetEntryCount(size_t count);
    // A new key for the frames from the index on, with this key's object,
    // placement and settings, no owner and the colour effect of the entry at
    // the index. Per frame the entries move over; shared, the new key shares
    // a copy of the entry. This key keeps the frames before the index.
    std::unique_ptr<zelCharacterKey> SplitAt(size_t index);
    // A new key with the same object, settings, actions and entries (copies), no owner.
    std::unique_ptr<zelCharacterKey> Clone() const;
    // The colour-effect class of a colour transform, and for a tint its
    // colour and amount in the tint field.
    void SetColorEffect(const zelCxform& cxform);

    // The object (int16 id), int16 depth, instance name, int16 clip depth,
    // clip actions (a presence bool, then a zelAction), int32 point x and
    // y, int32 colour-effect class, uint32 tint, per-frame bool, int32
    // count, then the entries from `first` (per frame) or the shared entry.
    // A range past the entries is cut to them.
    virtual void WriteRange(oBinStream& out, size_t first, size_t count) const;
    virtual void WriteToBinStream(oBinStream& out) const { WriteRange(out, 0, GetCount()); }
    // The layout the keeper's version picks (without the per-frame flag up
    // to version 2.2). A count of more frames than a movie can have (65,535)
    // or than the bytes left can hold fails the stream.
    virtual bool ReadFromBinStream(iBinStream& in);

    int16_t depth = 0;
    std::string instanceName;
    int16_t clipDepth = 0;  // the depth up to which this instance masks
    std::unique_ptr<zelAction> clipActions;
    // The point of the object that tweens move along their paths; twips.
    int32_t transformPointX = 0;
    int32_t transformPointY = 0;
    zelFrameClip* owner = nullptr;
    int32_t colorEffect = ColorEffectNone;
    // Red in bits 0-7, green 8-15, blue 16-23, the amount 24-31.
    uint32_t tint = kDefaultTint;
    uint8_t blendMode = 0;
    uint8_t bitmapCaching = 0;
    // Set to 0 by every read; not streamed.
    uint32_t extraValue = 0;

private:
    std::unique_ptr<zelCharacter> DefaultEntry();
    // Everything a split or a clone takes over.
    void CopySettingsTo(zelCharacterKey& key) const;

    zelObj* character_ = nullptr;
    bool perFrame_ = true;
    // Per frame one entry a frame; shared the one entry (none for no frames).
    std::vector<std::unique_ptr<zelCharacter>> entries_;
    size_t slots_ = 0;
};

} // namespace kvx
