// Reads the input as a DoABC2 and as a DoABC block and asks the model for
// every text a dump or a class writer would.
#include "as3/abc_file.h"
#include "as3/source_writer.h"
#include "swf/records/tag_code.h"

#include <cstddef>
#include <cstdint>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int tag : {TagCode::DoAbc2, TagCode::DoAbc}) {
        AS3AbcFile file(data, size, tag, nullptr);
        file.Parse(false);
        const AS3ConstantPool& pool = file.GetConstantPool();
        // One past the end too: out-of-range lookups must answer neutrally.
        for (uint32_t i = 0; i <= pool.multinames.size(); ++i) {
            pool.GetMultinameText(i);
            pool.GetMultinameName(i);
            pool.GetMultinameNamespace(i);
            pool.GetQualifiedNamespaceKind(i);
        }
        for (const AS3ClassSource& c : file.GetClassSources()) {
            c.GetFullName();
            c.GetPackageName();
        }
        AS3SourceWriter writer(file);
        for (const AS3MethodInfo& m : file.GetMethodInfos()) {
            writer.ResolveTypeName(m.returnType);
            for (uint32_t type : m.paramTypes) writer.ResolveTypeName(type);
        }
        file.IsFlexApplication();
    }
    return 0;
}
