// Where the blocks of script bytes of a parsed movie lie and what they
// belong to. The walk only records them; the decompilers' layer makes its
// action segments and ABC files from them.
#pragma once

#include "swf/parse/record_span.h"

#include <cstdint>

namespace kvx {

class CSWFFrame;
class CSWFSpriteTag;
class CSWFTag;

enum ActionSegmentKind : uint8_t {
    ASK_FRAME = 1,      // DoAction
    ASK_BUTTON = 2,     // one condition of DefineButton / DefineButton2
    ASK_CLIP_EVENT = 3, // one clip action record of a placement
    ASK_INIT_CLIP = 4,  // DoInitAction
};

// One block of ActionScript 1/2 action bytes.
struct ActionBlock {
    uint64_t offset = 0;  // of the actions in the movie buffer
    uint32_t length = 0;
    uint8_t kind = 0;  // ActionSegmentKind
    // The condition word of a button condition, the event flags of a clip event.
    uint32_t eventFlags = 0;
    // The DoAction, DoInitAction, button or placement record.
    RecordSpan owner;
    // Of the actions from the owner's body start (after its id for buttons).
    uint32_t actionOffset = 0;
    // The key of a clip's keyPress event, the init order of init clip actions.
    uint8_t keyCodeOrInitOrder = 0;
    // The placed character and its frame (clip actions), the initialised
    // sprite and 0 (init clip actions); -1 otherwise.
    int32_t spriteId = -1;
    int32_t frame = -1;
};

// A block and where it hangs.
struct ActionBlockPlace {
    CSWFSpriteTag* holder;  // the root, a sprite or a button
    CSWFFrame* frame;       // null for the holder's own blocks
    const ActionBlock* block;
};

// The ABC data of a DoABC (early form, code 72) or DoABC2 (82) record; for
// DoABC2 the flags and name lead the data.
struct AbcBlock {
    CSWFTag* record = nullptr;  // code 82 for both forms
    uint16_t code = 0;          // the form
    uint64_t offset = 0;        // of the body in the movie buffer
    uint32_t length = 0;
};

} // namespace kvx
