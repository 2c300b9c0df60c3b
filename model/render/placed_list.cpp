#include "model/render/placed_list.h"

#include "model/timeline/button.h"
#include "model/timeline/character.h"
#include "model/timeline/character_key.h"
#include "model/timeline/frame_clip.h"
#include "model/timeline/layer.h"
#include "model/timeline/sprite.h"

#include <algorithm>

namespace kvx {

namespace {

// The frame a placed sprite has reached on frame `frame` of its parent: it
// starts at its own first frame where its placement starts (the run of
// clips of its layer that place the same object without a gap) and loops.
// A placement that lasts the parent's whole timeline never restarts: it has
// played every frame of the picture's clock.
int ReachedFrame(const zelCharacter& entry, zelObj& object, int frame, int64_t elapsed)
{
    const auto* sprite = dynamic_cast<const zelSprite*>(&object);
    const zelCharacterKey* key = entry.owner;
    if (!sprite || !key || !key->owner) return 0;
    const int count = sprite->Timeline().GetFrameCount();
    if (count <= 1) return 0;
    const zelFrameClip* clip = key->owner;
    int start = clip->start;
    int end = int(clip->start) + int(clip->length);
    int parentFrames = end;
    if (const zelLayer* layer = clip->layer) {
        auto samePlacement = [&](const zelFrameClip& c) {
            return !c.Keys().empty() && c.Keys().front()->GetPlacedObject() == &object;
        };
        const auto& clips = layer->FrameClips();
        auto at = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c.get() == clip; });
        for (auto it = at; it != clips.end() && it != clips.begin();) {
            const zelFrameClip& before = **--it;
            if (int(before.start) + int(before.length) != start || !samePlacement(before)) break;
            start = before.start;
        }
        for (auto it = at; it != clips.end() && std::next(it) != clips.end();) {
            const zelFrameClip& after = **++it;
            if (after.start != end || !samePlacement(after)) break;
            end = int(after.start) + int(after.length);
        }
        if (layer->parent) parentFrames = layer->parent->GetFrameCount();
    }
    const int64_t age = start == 0 && end >= parentFrames ? elapsed : std::max(frame - start, 0);
    return int(std::max<int64_t>(age, 0) % count);
}

} // namespace

std::vector<PlacedEntry> PlacedEntries(const std::vector<zelCharacter*>& list, int frame, int64_t elapsed)
{
    std::vector<PlacedEntry> placed;
    placed.reserve(list.size());
    for (const zelCharacter* entry : list) {
        if (!entry || !entry->owner) continue;
        zelObj* object = entry->owner->GetPlacedObject();
        if (!object) continue;
        // The model keeps the movie's unsigned depths in 16 signed bits: read
        // signed, a depth past 32,767 would sort first and mask what follows.
        placed.push_back({entry, object, uint16_t(entry->owner->depth), uint16_t(entry->owner->clipDepth),
                          ReachedFrame(*entry, *object, frame, elapsed), entry->owner->blendMode});
    }
    // Mask layers sit above the layers they mask: depths give the player's order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PlacedEntry& a, const PlacedEntry& b) { return a.depth < b.depth; });
    return placed;
}

const zelMovieClip* TimelineOf(zelObj& object)
{
    if (auto* sprite = dynamic_cast<zelSprite*>(&object)) return &sprite->Timeline();
    if (auto* button = dynamic_cast<zelButton*>(&object)) return &button->States();
    return nullptr;
}

} // namespace kvx
