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
    RepairBlockNesting(statements_, *passIndex_, uint32_t(code_.size()), FinallyEnd::kCatchEndToo);
    switchOpenings_.clear();
    endedFinally_.clear();
    passIndex_.reset();
}

std::string CAS3Decompiler::UnstructuredReason() const
{
    constexpr uint16_t kJumpCode = 0x10;
    for (const auto& statement : statements_) {
        if (statement->kind != SK_PLAIN || statement->code > UINT8_MAX) continue;
        const As3ListingForm form = As3OpcodeTable[statement->code].listing;
        const std::string at = std::to_string(statement->offset);
        if (form == As3ListingForm::kLookupSwitch)
            return "the jump table at " + at + " is not laid out as a switch";
        // A jump left over is a comment: the passes decided it falls through.
        if (form == As3ListingForm::kBranch && statement->code != kJumpCode)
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
