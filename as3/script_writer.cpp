// A script: its initialiser and its traits; and the two steps it is made of.
#include "as3/abc_file.h"

#include <ostream>
#include <string>

void AS3ScriptInfo::Write(std::ostream& out, uint8_t level, uint32_t index) const
{
    if (!owner) return;
    const AS3AbcFile::WriteSession session(*owner);
    if (const AS3MethodInfo* method = owner->GetMethodInfo(init))
        method->Write(out, level, "script" + std::to_string(index) + "$init", {});
    out << "\r\n";
    for (const AS3TraitInfo& trait : traits) trait.Write(out, level);
}

void AS3MethodInfo::Write(std::ostream& out, uint8_t level, const std::string& name, const std::string& modifiers) const
{
    if (owner) owner->WriteFunction(out, level, *this, name, modifiers, true);
}

void AS3TraitInfo::Write(std::ostream& out, uint8_t level) const
{
    if (owner) owner->WriteTraits(out, level, *this, nullptr);
}
