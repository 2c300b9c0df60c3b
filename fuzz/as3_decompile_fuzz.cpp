// Reads the input as a DoABC2 and as a DoABC block and decompiles every
// method body of it, in plain and in HTML mode, as the body of its method.
#include "as2/code_formatter.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int tag : {AS3AbcFile::kDoAbc2Tag, AS3AbcFile::kDoAbcTag}) {
        AS3AbcFile file(data, size, tag, nullptr);
        file.Parse(false);
        for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
            kvx::FormatModeScope scope(mode);
            for (const AS3MethodBody& body : file.GetMethodBodies()) {
                const AS3MethodInfo* method = file.GetMethodInfo(body.method);
                const AS3ClassSource* owner = file.GetClassSource(0);
                CAS3Decompiler decompiler(&file, nullptr, body.code);
                decompiler.GetContext().InitMethod(method && method->isStatic ? owner : nullptr, method, "f");
                decompiler.Decompile();
            }
        }
    }
    return 0;
}
