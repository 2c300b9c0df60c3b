/*
 * Keeps the keys of a span in step with its length and with the layer around it. Keys built here
 * or cloned enter through AppendKey, which makes this span their owner. Frame numbers from outside
 * count from the start of the layer, while keys are asked by offset from the span's start.
 * Neighbouring spans are found through the layer pointer, so a span without a layer has no next
 * span to tween towards.
 */
#include "model/timeline/frame_clip.h"

#include "model/action/zel_action.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/layer.h"
#include "model/timeline/vexan_factory.h"

#include <algorithm>

namespace kvx {

namespace {

// What the vector already holds counts too, so one vector passed through several spans still gets
// no object twice. Null objects are skipped.
void AddOnce(std::vector<zelObj*>& components, zelObj* object)
{
    if (object && std::find(components.begin(), components.end(), object) == components.end())
        components.push_back(object);
}

} // namespace

zelFrameClip::zelFrameClip(uint16_t start, uint16_t length) : start(start), length(length) {}

zelFrameClip::~zelFrameClip()
{
    // The destructor body runs before the members are destroyed, so the handler still receives a
    // living object. A marker of 0 means nobody is told.
    if (!attachedObject || attachedObject->marker == 0) return;
    const zelLibrary& library = zelDataKeeper::Instance().Library();
    if (library.onDelete) library.onDelete(attachedObject.get());
}

zelCharacterKey* zelFrameClip::AddCharacterKey(zelObj* character, const zelMatrix& matrix, const zelCxform& cxform,
                                               int16_t ratio,
                                               const std::vector<std::unique_ptr<CSWFFilter>>* filters)
{
    flags |= FrameClipHasKeys;
    std::unique_ptr<zelCharacterKey> key = zelVexanFactory::Global().CreateCharacterKey();
    key->SetCharacter(character);
    key->SetColorEffect(cxform);
    auto entry = std::make_unique<zelCharacter>();
    // The raw pointer stays good after the key is moved into keys_, because only the unique_ptr
    // moves and not the key itself.
    entry->owner = key.get();
    entry->matrix = matrix;
    entry->cxform = cxform;
    entry->ratio = ratio;
    if (filters)
        for (const auto& filter : *filters)
            if (filter) entry->filters.push_back(filter->Clone());
    key->SetEntries(std::move(entry), length, false);
    return AppendKey(std::move(key));
}

zelCharacterKey* zelFrameClip::AddCharacterKeyFront(zelObj* character, const zelMatrix& matrix,
                                                    const zelCxform& cxform, int16_t ratio)
{
    AddCharacterKey(character, matrix, cxform, ratio, nullptr);
    // The new key was just appended, so end() - 1 exists. Rotating by one turns A B C N into N A B
    // C and keeps the order of the others.
    std::rotate(keys_.begin(), keys_.end() - 1, keys_.end());
    return keys_.front().get();
}

// The returned pointer survives later growth of keys_, which moves the unique_ptrs but not the
// keys.
zelCharacterKey* zelFrameClip::AppendKey(std::unique_ptr<zelCharacterKey> key)
{
    key->owner = this;
    keys_.push_back(std::move(key));
    return keys_.back().get();
}

void zelFrameClip::CollectCharacters(std::vector<zelCharacter*>& out, int frame) const
{
    // A span with start 10 and length 5 answers for frames 10 to 14: frame 14 has offset 4, frame
    // 15 has offset 5 and adds nothing.
    const int offset = frame - int(start);
    if (offset < 0 || offset >= int(length)) return;
    for (const auto& key : keys_) out.push_back(key->GetCharacter(size_t(offset)));
}

void zelFrameClip::GetUsedComponents(std::vector<zelObj*>& components) const
{
    for (const auto& key : keys_) AddOnce(components, key->GetPlacedObject());
    if (soundStart) AddOnce(components, soundStart->sound);
}

// The order of the steps matters. The next span is looked up at start + length, so the length must
// be stored and the following spans moved before the tween is filled again.
void zelFrameClip::SetLength(uint16_t newLength)
{
    if (newLength == length) return;
    for (const auto& key : keys_) key->SetEntryCount(newLength);
    length = newLength;
    if (layer) layer->Resequence(this);
    RefreshTween();
}

std::unique_ptr<zelFrameClip> zelFrameClip::Clone() const
{
    auto clip = std::make_unique<zelFrameClip>(start, length);
    clip->flags = flags;
    // AppendKey gives each copied key the new span as its owner instead of this one.
    for (const auto& key : keys_) clip->AppendKey(key->Clone());
    clip->label = label;
    clip->actions = CloneAction(actions.get());
    clip->soundStart = soundStart ? soundStart->Clone() : nullptr;
    clip->tween = tween;
    if (attachedObject) clip->attachedObject = attachedObject->Clone();
    return clip;
}

bool zelFrameClip::NextClipMatches() const
{
    if (!layer) return false;
    // Summed as int, since start plus length can pass 65535. The next span must begin exactly
    // here; after a gap there is no match.
    const int end = int(start) + int(length);
    for (const auto& clip : layer->FrameClips()) {
        if (int(clip->start) != end) continue;
        // Keys are compared by position, so the same objects in another order do not match, while
        // two spans without keys do.
        if (clip->keys_.size() != keys_.size()) return false;
        for (size_t i = 0; i < keys_.size(); ++i)
            if (clip->keys_[i]->GetPlacedObject() != keys_[i]->GetPlacedObject()) return false;
        return true;
    }
    return false;
}

} // namespace kvx
