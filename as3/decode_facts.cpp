/*
 * Matches store statements to the locals they declare or the register they write.
 */
#include "as3/decode_facts.h"

#include "as3/opcode_codes.h"
#include "script/source_text.h"

namespace kvx {

std::string DeclarationOf(const As3LocalDeclarations& declarations, const CSWFStatement& store)
{
    // The map is keyed by register, so the store is searched for by address.
    for (const auto& [index, declaration] : declarations)
        if (declaration.statement == &store && !declaration.scopeHolder)
            return kvx::Keyword("var") + " " + declaration.name + ":" + declaration.type;
    return {};
}

bool IsStoreIntoRegister(const CSWFStatement& statement, int32_t index)
{
    // The child count is checked before children[0] is read; a negative index matches no store.
    return index >= 0 && statement.kind == SK_PLAIN && statement.code == kStoreCode &&
           statement.children.size() == 2 && statement.children[0]->sourceRegister == index;
}

} // namespace kvx
