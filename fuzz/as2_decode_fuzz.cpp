// The first byte picks the movie version (4 to 11) and the output mode; the
// rest is one block of actions, decoded into its raw statement list.
#include "as2/action_decompiler.h"
#include "as2/code_formatter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int version = 4 + (data[0] & 7);
    kvx::FormatModeScope mode(data[0] & 8 ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
    CSWFActionDecompiler decompiler(data + 1, static_cast<uint32_t>(size - 1), version);
    decompiler.Decompile(true);
    return 0;
}
