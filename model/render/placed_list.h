// A timeline's display list on one frame as the renderer walks it: each
// entry with its object, depth, clip depth and the frame a placed sprite
// shows, in depth order.
#pragma once

#include <cstdint>
#include <vector>

namespace kvx {

class zelCharacter;
class zelMovieClip;
class zelObj;

struct PlacedEntry {
    const zelCharacter* entry = nullptr;
    zelObj* object = nullptr;
    int depth = 0;
    int clipDepth = 0;
    int frame = 0;  // of a sprite: the frame it shows
    uint8_t blendMode = 0;
};

// The entries of `list` that place an object, by depth (stable). Sprites
// show the frame they have reached since they were placed, looping;
// `elapsed` is the picture's clock for sprites that stay on their parent's
// whole timeline.
std::vector<PlacedEntry> PlacedEntries(const std::vector<zelCharacter*>& list, int frame, int64_t elapsed);

// The timeline of a sprite or the states of a button; null for other objects.
const zelMovieClip* TimelineOf(zelObj& object);

} // namespace kvx
