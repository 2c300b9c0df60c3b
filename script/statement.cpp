/*
 * Builds statements and answers questions about their role. Block roles come from the kind's table
 * row, while the branch test reads only the instruction code.
 */
#include "script/statement.h"

#include <utility>

namespace kvx {

namespace {

bool HasRole(StatementKind kind, uint8_t role)
{
    // A kind without a row has no role, so it neither opens nor closes a block.
    const StatementKindInfo* info = FindStatementKind(kind);
    return info && (info->role & role) != 0;
}

} // namespace

CSWFStatement::CSWFStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target)
    : kind(kind), code(code), offset(offset), text(std::move(text)), target(target)
{
}

CSWFStatement::CSWFStatement(uint16_t code, uint32_t offset, std::string text, uint32_t target)
    : CSWFStatement(SK_PLAIN, code, offset, std::move(text), target)
{
}

bool CSWFStatement::IsBlockOpen() const { return HasRole(kind, StatementKindInfo::kOpens); }

bool CSWFStatement::IsBlockClose() const { return HasRole(kind, StatementKindInfo::kCloses); }

// Meaningful for ActionScript 3 opcodes only, as ActionScript 1/2 action codes share the field. A
// re-kinded statement has code 0 and fails the test.
bool CSWFStatement::IsConditionalBranch() const
{
    // ifnlt .. ifnge and iftrue .. ifstrictne; 0x10 between them is the plain jump.
    return (code >= 0x0C && code <= 0x0F) || (code >= 0x11 && code <= 0x1A);
}

} // namespace kvx

