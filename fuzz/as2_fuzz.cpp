// The first byte picks the movie version (bits 0-2, 4 to 11), the output
// mode (bit 3) and the segment kind (bits 4-5); the rest is one block of
// actions, decoded into its raw statements and read for the initial
// assignments of a component clip, then as a segment rendered as source,
// p-code and p-code with bytes.
#include "as2/action_decompiler.h"
#include "as2/action_segment.h"
#include "script/code_formatter.h"

#include <cstddef>
#include <cstdint>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const auto version = static_cast<uint8_t>(4 + (data[0] & 7));
    const auto kind = static_cast<uint8_t>(ASK_FRAME + ((data[0] >> 4) & 3));
    kvx::FormatModeScope mode(data[0] & 8 ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
    const auto length = static_cast<uint32_t>(size - 1);

    CSWFActionDecompiler decompiler(data + 1, length, version);
    decompiler.Decompile(true);
    CSWFActionDecompiler collector(data + 1, length, version);
    std::vector<InitAssignment> assignments;
    collector.CollectInitAssignments(assignments);

    CSWFActionSegment segment(data + 1, length, version, kind, 0x3FFFF, nullptr, 0, 13, 1);
    segment.SetSpriteAndFrame(1, 0);
    segment.GetDecompiledText(1, 0, 4);
    segment.GetPcodeText();
    segment.GetPcodeBytesText();
    return 0;
}
