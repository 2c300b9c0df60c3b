// The first byte picks the movie version (bits 0-2, 4 to 11) and the output
// mode (bit 3); the rest is one block of actions, decompiled with every
// structuring pass. Whatever its branches do, the statements must nest and
// the rendered source must close every brace it opens.
#include "as2/action_decompiler.h"
#include "script/code_formatter.h"
#include "support/block_nesting.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int version = 4 + (data[0] & 7);
    kvx::FormatModeScope mode(data[0] & 8 ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
    CSWFActionDecompiler decompiler(data + 1, static_cast<uint32_t>(size - 1), version);
    decompiler.Decompile(false);
    std::string fault = test::NestingFault(decompiler.GetStatements());
    if (fault.empty()) fault = test::RenderedBraceFault(decompiler);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
