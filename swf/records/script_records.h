// The records that carry scripts: DoAction, DoInitAction, DoABC and DoABC2.
// Their code stays in the bytes read; the records show it as views.
#pragma once

#include "swf/records/byte_view.h"

#include <cstdint>
#include <string_view>

namespace kvx {

class RecordReader;

// DoAction: the whole body is action bytes.
struct DoActionRecord {
    ByteView actions;
    friend bool operator==(const DoActionRecord&, const DoActionRecord&) = default;
};

DoActionRecord ReadDoAction(RecordReader& in);

struct DoInitActionRecord {
    uint16_t spriteId = 0;
    ByteView actions;
    friend bool operator==(const DoInitActionRecord&, const DoInitActionRecord&) = default;
};

DoInitActionRecord ReadDoInitAction(RecordReader& in);

// DoABC2 leads the ABC data with flags and a name; the early DoABC form
// holds the data alone.
struct DoAbcRecord {
    static constexpr uint32_t kLazyInitialize = 1;
    uint32_t flags = 0;
    std::string_view name;
    ByteView abcData;
    friend bool operator==(const DoAbcRecord&, const DoAbcRecord&) = default;
};

// code: TagCode::DoAbc or TagCode::DoAbc2.
DoAbcRecord ReadDoAbc(RecordReader& in, uint16_t code);

} // namespace kvx
