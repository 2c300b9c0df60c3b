// The output modes of the class-source writers.
#pragma once

namespace kvx {

enum AS3OutputMode : int {
    AS3_SOURCE = 1,       // decompiled bodies
    AS3_PCODE = 2,        // p-code listings of the bodies
    AS3_PCODE_BYTES = 3,  // p-code listings with the raw bytes
};

} // namespace kvx
