// The input is one ActionScript 3 method body's code, decompiled on its own
// (no block around it) with every structuring pass, in plain and HTML mode:
// whatever its branches, switch tables and enumerations claim, the passes
// stay within the code and their work cap, and the statements nest, those of
// a body listed as p-code too (the renderer prints a brace for each opening
// and closing statement).
#include "script/code_formatter.h"
#include "as3/as3_decompiler.h"
#include "support/block_nesting.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
        kvx::FormatModeScope scope(mode);
        CAS3Decompiler decompiler(nullptr, nullptr, std::vector<uint8_t>(data, data + size));
        decompiler.Decompile();
        const std::string fault = test::NestingFault(decompiler.GetStatements(), FinallyEnd::kCatchEndToo);
        if (!fault.empty()) {
            std::fprintf(stderr, "%s\n", fault.c_str());
            std::abort();
        }
    }
    return 0;
}
