// Reads the input as a DoABC2 and as a DoABC block and decompiles every
// method body of it as the body of its method: in plain mode on its own, in
// HTML mode as written for the block's first class (names through its imports).
#include "script/code_formatter.h"
#include "swf/records/tag_code.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/source_writer.h"

#include <cstddef>
#include <cstdint>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int tag : {TagCode::DoAbc2, TagCode::DoAbc}) {
        AS3AbcFile file(data, size, tag, nullptr);
        file.Parse(false);
        for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
            kvx::FormatModeScope scope(mode);
            AS3SourceWriter writer(file);
            for (const AS3MethodBody& body : file.GetMethodBodies()) {
                const AS3MethodInfo* method = file.GetMethodInfo(body.method);
                const AS3ClassSource* owner = mode == kvx::FormatMode::kHtml ? file.GetClassSource(0) : nullptr;
                CAS3Decompiler decompiler(&writer, nullptr, body.code);
                decompiler.GetContext().InitMethod(owner, method, "f");
                decompiler.Decompile();
            }
        }
    }
    return 0;
}
