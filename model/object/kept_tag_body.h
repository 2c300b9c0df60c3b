// The body of the tag a model object keeps, for the SWF layer's typed
// record readers.
#pragma once

#include "swf/records/record_reader.h"

#include <cstdint>

namespace kvx {

class zelObj;

struct KeptTagBody {
    uint32_t code = 0;  // 0 when the bytes hold no tag header
    kvx::RecordReader body;
    // The body holds every byte the header states.
    bool whole = false;
};

// Reads the header at the start of the kept bytes (the object's reader is
// left at the body); the body is cut to the bytes kept.
KeptTagBody ReadKeptTagBody(zelObj& object);

} // namespace kvx
