// What the structuring passes share: their order, their work cap, and the
// statement index through which they search and change the list.
#include "as3/as3_decompiler.h"

#include "script/block_repair.h"

#include <utility>

void CAS3Decompiler::RunStructuringPasses()
{
    passIndex_ = std::make_unique<StatementIndex>(statements_);
    passWork_ = PassWork(statements_.size());
    StructureSelectorFinally();
    // Before the loops: its comparisons branch back like a loop's test.
    StructureCompareChainSwitch();
    StructureLoops();
    StructureForIn();
    StructureSwitch();
    StructureFinally();
    // After the finally pass, which reads the lookupswitch that ends a finally block.
    StructureJumpTableSwitch();
    StructureLoopExits();
    StructureBreakContinue();
    StructureIfElse();
    JoinElseIf();
    StructureXmlFilters();
    // After the filters, whose result a kept return may hold.
    FoldKeptReturns();
    RepairBlockNesting(statements_, *passIndex_, uint32_t(code_.size()), FinallyEnd::kCatchEndToo);
    switchOpenings_.clear();
    endedFinally_.clear();
    passIndex_.reset();
}

bool CAS3Decompiler::IsConditionalBranch(const CSWFStatement& statement)
{
    constexpr uint16_t kJumpCode = 0x10;
    return statement.kind == SK_PLAIN && statement.code <= UINT8_MAX && statement.code != kJumpCode &&
           As3OpcodeTable[statement.code].listing == As3ListingForm::kBranch;
}

std::string CAS3Decompiler::UnstructuredReason() const
{
    if (branchInExpression_ >= 0)
        return "the branch at " + std::to_string(branchInExpression_) + " lies inside an expression";
    constexpr uint16_t kLookupSwitchCode = 0x1B;
    for (const auto& statement : statements_) {
        const std::string at = std::to_string(statement->offset);
        if (statement->kind == SK_PLAIN && statement->code == kLookupSwitchCode)
            return "the jump table at " + at + " is not laid out as a switch";
        // A jump left over is a comment: the passes decided it falls through.
        if (IsConditionalBranch(*statement))
            return "the branch at " + at + " to " + std::to_string(statement->target) + " is not structured";
    }
    return {};
}

bool CAS3Decompiler::SpendPassWork(uint64_t steps) { return passWork_.Spend(steps); }

void CAS3Decompiler::SetKind(StatementPos position, StatementKind kind)
{
    if (passIndex_)
        passIndex_->SetKind(position, kind);
    else
        (*position)->kind = kind;
}

void CAS3Decompiler::MakeBlock(StatementPos position, StatementKind kind, std::string text)
{
    SetKind(position, kind);
    CSWFStatement& statement = **position;
    statement.code = 0;
    statement.text = std::move(text);
}

CAS3Decompiler::StatementPos CAS3Decompiler::InsertStatement(StatementPos before, StatementKind kind, uint16_t code,
                                                             uint32_t offset, std::string text, uint32_t target)
{
    return passIndex_->InsertBefore(before, NewStatement(kind, code, offset, std::move(text), target));
}

CAS3Decompiler::StatementPos CAS3Decompiler::FirstShown(StatementPos position)
{
    return passIndex_->FirstOfKinds(position, StatementKindSet{SK_HIDDEN}.Complement());
}
