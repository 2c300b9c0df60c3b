/*
 * Keeps the placement entries of one instance over a span of frames. In per-frame mode entries_
 * holds an entry for each of the slots_ frames; in shared mode a single entry serves them all, so
 * slots_ and not the vector's size is the frame count. Methods that change the mode or the count
 * must keep the two in step. Splits and clones get their key from the factory, take the settings
 * through CopySettingsTo and then give the moved or copied entries their new owner.
 */
#include "model/timeline/character_key.h"

#include "model/action/zel_action.h"
#include "model/timeline/vexan_factory.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// The low byte of a quotient truncated toward zero to an int32; one out of
// that range (or no number) gives 0, as the conversion it stands for did.
uint32_t LowByteOf(float value)
{
    // Written as a negated comparison so that NaN fails it too; casting such values to int32 would
    // be undefined. A value of -1.5 becomes -1, whose low byte is 0xFF.
    if (!(std::fabs(value) < 2147483648.0f)) return 0;
    return uint32_t(int32_t(value)) & 0xFF;
}

} // namespace

zelCharacterKey::zelCharacterKey() = default;

zelCharacterKey::~zelCharacterKey()
{
    // An object that went first has cleared this pointer through ForgetObject, so no destroyed
    // object is called.
    if (character_) character_->RemovePlacement(this);
}

void zelCharacterKey::SetCharacter(zelObj* object)
{
    if (character_) character_->RemovePlacement(this);
    character_ = object;
    if (character_) character_->AddPlacement(this);
}

zelCharacter* zelCharacterKey::GetCharacter(size_t index) const
{
    if (index >= slots_ || entries_.empty()) return nullptr;
    return perFrame_ ? entries_[index].get() : entries_.front().get();
}

std::unique_ptr<zelCharacter> zelCharacterKey::DefaultEntry()
{
    auto entry = std::make_unique<zelCharacter>();
    entry->owner = this;
    return entry;
}

void zelCharacterKey::AddEntry(std::unique_ptr<zelCharacter> entry)
{
    // In shared mode only the first frame stores an entry; later calls just raise the count.
    if (!perFrame_ && slots_ > 0) {
        ++slots_;
        return;
    }
    if (entry) entry->owner = this;  // an entry names the key that holds it
    entries_.push_back(entry ? std::move(entry) : DefaultEntry());
    ++slots_;
}

void zelCharacterKey::SetEntries(std::unique_ptr<zelCharacter> entry, size_t count, bool perFrame)
{
    FreeEntries();
    // The mode must be shared at this point, or MakeEntriesPerFrame would return at once without
    // making the copies. A count of 3 per frame ends as the given entry and two clones.
    perFrame_ = false;
    if (count > 0) {
        if (entry) entry->owner = this;
        entries_.push_back(entry ? std::move(entry) : DefaultEntry());
        slots_ = count;
    }
    if (perFrame) MakeEntriesPerFrame();
}

void zelCharacterKey::MakeEntriesPerFrame()
{
    if (perFrame_) return;
    perFrame_ = true;
    if (entries_.empty()) return;
    entries_.reserve(slots_);
    for (size_t i = 1; i < slots_; ++i) entries_.push_back(entries_.front()->Clone());
}

void zelCharacterKey::ClearEntries()
{
    if (!perFrame_ || entries_.empty()) return;
    // The frame count stays: after five separate entries, five frames share the first one and the
    // other four are freed.
    entries_.resize(1);
    perFrame_ = false;
}

void zelCharacterKey::FreeEntries()
{
    entries_.clear();
    slots_ = 0;
}

void zelCharacterKey::SetEntryCount(size_t count)
{
    if (count == slots_) return;
    if (count < slots_) {
        // Going from 5 frames to 2 frees three entries per frame, but in shared mode the entry
        // stays until the count is 0.
        if (perFrame_ || count == 0) entries_.resize(perFrame_ ? count : 0);
        slots_ = count;
        return;
    }
    if (!perFrame_) {
        if (entries_.empty()) entries_.push_back(DefaultEntry());
        slots_ = count;
        return;
    }
    entries_.reserve(count);
    while (entries_.size() < count) {
        // Ratio and filters stay at their defaults here, unlike in MakeEntriesPerFrame, which
        // clones the first entry whole.
        std::unique_ptr<zelCharacter> entry = DefaultEntry();
        if (entries_.size() > 0) {
            const zelCharacter& first = *entries_.front();
            entry->matrix = first.matrix;
            entry->cxform = first.cxform;
            entry->owner = first.owner;
        }
        entries_.push_back(std::move(entry));
    }
    slots_ = count;
}

void zelCharacterKey::CopySettingsTo(zelCharacterKey& key) const
{
    // Goes through SetCharacter so that the object also lists the new key among its placements.
    // The owner and extraValue are not taken over.
    key.SetCharacter(character_);
    key.depth = depth;
    key.instanceName = instanceName;
    key.clipDepth = clipDepth;
    key.transformPointX = transformPointX;
    key.transformPointY = transformPointY;
    key.colorEffect = colorEffect;
    key.tint = tint;
    key.blendMode = blendMode;
    key.bitmapCaching = bitmapCaching;
    key.perFrame_ = perFrame_;
    key.clipActions = CloneAction(clipActions.get());
}

std::unique_ptr<zelCharacterKey> zelCharacterKey::SplitAt(size_t index)
{
    std::unique_ptr<zelCharacterKey> key = zelVexanFactory::Global().CreateCharacterKey();
    CopySettingsTo(*key);
    key->extraValue = extraValue;
    // Must run before the entries move, since the slot at the index is null afterwards. An index
    // past the end keeps the copied colour effect.
    if (const zelCharacter* at = GetCharacter(index)) key->SetColorEffect(at->cxform);
    index = std::min(index, slots_);
    if (perFrame_) {
        for (size_t i = index; i < entries_.size(); ++i) {
            entries_[i]->owner = key.get();
            key->entries_.push_back(std::move(entries_[i]));
        }
        // Drops the emptied pointers: five entries split at 2 leave two here and three in the new
        // key.
        entries_.resize(std::min(index, entries_.size()));
    } else if (index < slots_ && !entries_.empty()) {
        // Both keys go on using the entry, so the new one gets a clone. At index 0 this key has no
        // frames left and gives up its own.
        key->entries_.push_back(entries_.front()->Clone());
        key->entries_.front()->owner = key.get();
        if (index == 0) entries_.clear();
    }
    // Uses the old count, so it has to come before this key's own count is cut.
    key->slots_ = slots_ - index;
    slots_ = index;
    return key;
}

std::unique_ptr<zelCharacterKey> zelCharacterKey::Clone() const
{
    std::unique_ptr<zelCharacterKey> key = zelVexanFactory::Global().CreateCharacterKey();
    CopySettingsTo(*key);
    for (const auto& entry : entries_) {
        key->entries_.push_back(entry->Clone());
        key->entries_.back()->owner = key.get();
    }
    key->slots_ = slots_;
    return key;
}

void zelCharacterKey::SetColorEffect(const zelCxform& c)
{
    // The classes are tested from the narrowest to the widest, and what fits none of them is
    // advanced. Only the tint class writes the tint field; the others leave its old value.
    const bool identityMultipliers = c.alphaMul == 1 && c.redMul == 1 && c.greenMul == 1 && c.blueMul == 1;
    const bool noAdditions = c.alphaAdd == 0 && c.redAdd == 0 && c.greenAdd == 0 && c.blueAdd == 0;
    if (identityMultipliers && noAdditions) {
        colorEffect = ColorEffectNone;
    } else if (c.alphaMul == 1 && c.alphaAdd == 0 && c.blueMul == c.greenMul && c.greenMul == c.redMul) {
        colorEffect = ColorEffectTint;
        // The multipliers give the amount and the additions the colour. With multipliers of 0.5
        // and a red addition of 100, k is 0.5, red is 200 (0xC8) and the amount is 127 (0x7F), so
        // the tint is 0x7F0000C8.
        const float k = 1.0f - c.blueMul;
        // k is 0 when only additions differ: no amount can tint by them.
        tint = k == 0 ? 0
                      : LowByteOf(float(c.redAdd) / k) | LowByteOf(float(c.greenAdd) / k) << 8 |
                            LowByteOf(float(c.blueAdd) / k) << 16 | LowByteOf(255 * k) << 24;
    } else if (c.redMul == 1 && c.greenMul == 1 && c.blueMul == 1 && noAdditions) {
        colorEffect = ColorEffectAlpha;
    } else {
        colorEffect = ColorEffectAdvanced;
    }
}

} // namespace kvx
