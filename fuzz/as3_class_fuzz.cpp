// Reads the input as a DoABC2 and as a DoABC block and writes every class
// as its source file in the three output modes (plain text, and HTML for the
// decompiled mode), then every script.
#include "script/code_formatter.h"
#include "swf/records/tag_code.h"
#include "as3/abc_file.h"
#include "as3/source_writer.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int tag : {TagCode::DoAbc2, TagCode::DoAbc}) {
        AS3AbcFile file(data, size, tag, nullptr);
        file.Parse(false);
        for (const int mode : {AS3_SOURCE, AS3_PCODE, AS3_PCODE_BYTES})
            for (const AS3ClassSource& c : file.GetClassSources()) c.GetSourceText(1, mode, 1, mode == AS3_PCODE ? 1 : 0, 4);
        const kvx::FormatModeScope html(kvx::FormatMode::kHtml);
        std::ostringstream out;
        for (const AS3ClassSource& c : file.GetClassSources()) c.WriteSource(out, 1, AS3_SOURCE, 0, 1, 2);
        AS3SourceWriter writer(file);
        writer.SetLayoutOptions(0, 1, 2);
        for (size_t i = 0; i < file.GetScripts().size(); ++i)
            writer.WriteScript(out, 0, file.GetScripts()[i], uint32_t(i));
    }
    return 0;
}
