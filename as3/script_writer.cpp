// A script: its initialiser and its traits.
#include "as3/source_writer.h"

#include "as3/abc_file.h"

#include <ostream>
#include <string>

namespace kvx {

// The initialiser comes first, as a function named by the script's index (index 2 gives
// script2$init), then a line break and the traits in their order. A script whose init method isn't
// found still gets its traits.
void AS3SourceWriter::WriteScript(std::ostream& out, uint8_t level, const AS3ScriptInfo& script, uint32_t index)
{
    const WriteSession session(state_);
    const AS3ScriptBeingWritten writing(state_, &script);
    if (const AS3MethodInfo* method = file_.GetMethodInfo(script.init))
        WriteFunction(out, level, *method, "script" + std::to_string(index) + "$init", {}, true);
    out << "\r\n";
    for (const AS3TraitInfo& trait : script.traits) WriteTraits(out, level, trait, nullptr);
}

} // namespace kvx
