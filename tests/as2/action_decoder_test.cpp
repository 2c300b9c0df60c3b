#include "decompiler_probe.h"

#include "as2/action_table.h"
#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::DecodeTexts;
using test::DecompilerProbe;
using test::Texts;
using V = test::PushValue;
using Strings = std::vector<std::string>;

TEST(ActionTable, NamesEveryKnownCodeAndCallsTheRestUnknown)
{
    const auto rows = As2NamedActions();
    EXPECT_EQ(rows.size(), 102u);
    // Strictly rising codes also rule out duplicates, so the 102 rows are 102 different codes, the
    // number of known names counted at the end.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].code, rows[i].code);

    const auto& names = As2ActionNames();
    EXPECT_EQ(names[0x9D], "_if true");
    EXPECT_EQ(names[0x96], "_push");
    EXPECT_EQ(names[0x2D], "_flcmd");
    EXPECT_EQ(names[0x02], "_unknown");
    EXPECT_EQ(names[0xFF], "_unknown");
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto name) { return name != "_unknown"; }), 102);
}

TEST(ActionTable, CodesWithoutAHandlerShareTheEmptyOne)
{
    const auto& table = As2ActionTable();
    // Code 0x02 has no row, so its entry is the shared empty handler against which the others are
    // compared.
    const ActionHandler empty = table[0x02];
    std::set<uint8_t> handled;
    for (const As2ActionInfo& row : As2NamedActions()) {
        // A row may have a name and still no handler; such a code must fall back to the empty
        // handler like an unknown one.
        EXPECT_EQ(table[row.code] == empty, row.handler == nullptr) << row.name;
        if (row.handler) handled.insert(row.code);
    }
    // All 256 byte values are tried, so codes with no row at all are covered as well.
    for (int code = 0; code < 256; ++code) {
        if (!handled.count(static_cast<uint8_t>(code))) {
            EXPECT_TRUE(table[code] == empty) << code;
        }
    }
    // Every operator and function-style row is reached through the table.
    for (const As2OperatorAction& row : kAs2OperatorActions) EXPECT_TRUE(handled.count(row.code)) << int{row.code};
    for (const As2FunctionStyleAction& row : kAs2FunctionStyleActions) EXPECT_TRUE(handled.count(row.code)) << row.name;
}

TEST(ActionTable, PropertyNamesByNumber)
{
    EXPECT_EQ(As2PropertyNames.size(), 22u);
    EXPECT_EQ(As2PropertyNames[0], "_x");
    EXPECT_EQ(As2PropertyNames[13], "_name");
    EXPECT_EQ(As2PropertyNames[21], "_ymouse");
}

TEST(DecodeLoop, EmptyCodeGivesNoStatement)
{
    EXPECT_TRUE(DecodeTexts({}).empty());
    // A null pointer comes with a claimed length of 100; the length must then count as zero, or
    // decoding would read through the pointer.
    CSWFActionDecompiler decompiler(nullptr, 100, 6);
    EXPECT_EQ(decompiler.GetCodeEnd(), 0u);
    decompiler.Decompile(false);
    EXPECT_TRUE(decompiler.GetStatements().empty());
}

TEST(DecodeLoop, EndAndNopStatements)
{
    const std::vector<uint8_t> code = ActionAsm().Op(kNop).Op(kEnd).Bytes();
    CSWFActionDecompiler decompiler(code.data(), 2, 6);
    decompiler.Decompile(true);
    const auto& list = decompiler.GetStatements();
    ASSERT_EQ(list.size(), 2u);
    // The target of a plain action is the offset behind it: 1 for the one-byte Nop at 0, and 2 for
    // the End at 1.
    const CSWFStatement& nop = *list.front();
    const CSWFStatement& end = *list.back();
    EXPECT_EQ(std::tie(nop.kind, nop.code, nop.offset, nop.target, nop.text),
              std::make_tuple(SK_HIDDEN, uint16_t{1}, 0u, 1u, std::string("// Nop")));
    EXPECT_EQ(std::tie(end.kind, end.code, end.offset, end.target, end.text),
              std::make_tuple(SK_PLAIN, uint16_t{0}, 1u, 2u, std::string("// End of the action")));
}

TEST(DecodeLoop, UnknownAndUndecodedActionsAreSkippedByTheirLength)
{
    const auto code = ActionAsm()
                          .Op(0x02)
                          .Begin(0xC0).U32(0x17171717).End()   // unknown, payload of Pop codes
                          .Begin(0xC1).U16(5).End()            // unknown too
                          .Op(0x69)                            // extends, outside a class: written out
                          .Push({V::Int(4)})
                          .Op(kPop)
                          .Bytes();
    DecompilerProbe probe(code);
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()),
              Strings({"null.prototype = {__proto__: null.prototype, __constructor__: null};", "4;"}));
    // Skipped actions are counted too: 0x02, 0xC0, 0xC1, 0x69, Push and Pop make 6. Had the
    // payload of 0xC0 been decoded, its four bytes would have added four Pops.
    EXPECT_EQ(probe.ActionCounter, 6);
}

TEST(DecodeLoop, LengthPastTheEndIsCut)
{
    // A Push declaring 300 bytes with one integer and half of another.
    const std::vector<uint8_t> code = {0x96, 0x2C, 0x01, 7, 5, 0, 0, 0, 7, 1, 0};
    // The length bytes 2C 01 mean 300, but only 8 bytes follow. The first integer takes 5 of them;
    // the second has its type byte and 01 00, and still reads as 1 without its upper two bytes.
    DecompilerProbe probe(code);
    probe.Decompile(true);
    EXPECT_EQ(probe.StackTexts(), Strings({"5", "1"}));
    // A record header cut after its code byte.
    EXPECT_TRUE(DecodeTexts({0x17, 0x96}).size() == 1);
    // Here the header has only one of its two length bytes, so no action is decoded.
    EXPECT_TRUE(DecodeTexts({0x96, 0x05}).empty());
}

TEST(DecodeLoop, OffsetZeroClosesNothing)
{
    DecompilerProbe probe(ActionAsm().Op(kNop).Op(kNop).Bytes());
    // An end offset of 0 never closes anything, so the function entry is still on the stack when
    // decoding is over.
    probe.OpenFunctionBody(0);
    probe.PendingWithEnds.push_back(0);
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"// Nop", "// Nop"}));
    EXPECT_EQ(probe.FunctionStack.size(), 1u);
}

TEST(DecodeLoop, ClosesFunctionsTryRecordsWithBlocksInThatOrder)
{
    DecompilerProbe probe(ActionAsm().Op(kNop).Op(kNop).Op(kNop).Op(kNop).Bytes());
    // The blocks are planted in the opposite order to the expected closing, so the order must come
    // from the loop and not from the lists.
    probe.PendingWithEnds.push_back(1);
    // The three offsets are the ends of try, catch and finally. At 1 the try closes and the catch
    // opens, at 2 the finally follows, and at 3 it closes, each time before the Nop at that
    // offset.
    probe.PendingTryRecords.push_back({1, 2, 3, "e", 0});
    probe.OpenFunctionBody(1);
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()),
              Strings({"// Nop", "// End of the function", "// End of try", "catch (e)", "// End of with", "// Nop",
                       "// End of catch", "finally", "// Nop", "// End of finally", "// Nop"}));
    std::vector<StatementKind> kinds;
    for (const auto& statement : probe.GetStatements()) kinds.push_back(statement->kind);
    EXPECT_EQ(kinds, (std::vector<StatementKind>{SK_HIDDEN, SK_END_FUNCTION, SK_END_TRY, SK_CATCH, SK_END_WITH,
                                                 SK_HIDDEN, SK_END_CATCH, SK_FINALLY, SK_HIDDEN, SK_END_FINALLY,
                                                 SK_HIDDEN}));
    EXPECT_TRUE(probe.PendingTryRecords.empty());
    EXPECT_TRUE(probe.PendingWithEnds.empty());
}

TEST(DecodeLoop, TryWithoutCatchOpensFinallyAtItsEnd)
{
    DecompilerProbe probe(ActionAsm().Op(kNop).Op(kNop).Op(kNop).Bytes());
    // The try and the catch both end at 1, which means an empty catch range: no catch is written
    // and the finally opens right behind the try.
    probe.PendingTryRecords.push_back({1, 1, 2, "", 0});
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()),
              Strings({"// Nop", "// End of try", "finally", "// Nop", "// End of finally", "// Nop"}));
}

TEST(DecodeLoop, IfFrameLoadedEndsAfterItsActions)
{
    DecompilerProbe probe(ActionAsm().Op(kNop).Op(kNop).Op(kNop).Bytes());
    // The count is in actions, not bytes: after one action the block closes, in front of the Nop
    // at offset 1.
    probe.PendingIfFrameLoadedCount = 1;
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"// Nop", "// End of ifFrameLoaded", "// Nop", "// Nop"}));
    EXPECT_EQ(probe.GetStatements().front()->offset, 0u);
    EXPECT_EQ((*std::next(probe.GetStatements().begin()))->offset, 1u);
}

TEST(DecodeLoop, IfFrameLoadedPastTheEndIsStillClosed)
{
    DecompilerProbe probe(ActionAsm().Op(kNop).Op(kNop).Bytes());
    // Only two of the ten actions exist, so the block is closed at the end of the code, offset 2,
    // and the count goes back to -1, which means that no block is open.
    probe.PendingIfFrameLoadedCount = 10;
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"// Nop", "// Nop", "// End of ifFrameLoaded"}));
    EXPECT_EQ(probe.GetStatements().back()->offset, 2u);
    EXPECT_EQ(probe.PendingIfFrameLoadedCount, -1);
}

TEST(DecodeLoop, PopsInsideAFunctionBodyGiveNullAndKeepTheCallersOperands)
{
    ActionAsm code;
    // The Push takes 8 bytes (0 to 7) and the two Pops sit at 8 and 9, so the label is at 10, the
    // end given to the function body below.
    code.Push({V::Int(1)}).Op(kPop).Op(kPop).Label("end").Op(kPop).Op(kPop);
    DecompilerProbe probe(code.Bytes());
    auto caller = std::make_unique<CSWFOperand>();
    caller->text = "caller";
    // Pushed before the body opens, so it belongs to the caller. The body's second Pop finds
    // nothing of its own and gives null rather than taking it; after the body's end the next Pop
    // does get it.
    probe.PushOperand(std::move(caller));
    probe.OpenFunctionBody(10);
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()),
              Strings({"1;", "null;", "// End of the function", "caller;", "null;"}));
}

TEST(DecodeLoop, FunctionEndDropsItsOperandsAndRestoresState)
{
    // The Push has a 3-byte header and two 5-byte integers, so the Nop is at 13, where the
    // function body ends.
    DecompilerProbe probe(ActionAsm().Push({V::Int(1), V::Int(2)}).Op(kNop).Bytes());
    probe.FunctionNameSet = {"outerName", "parameter"};
    probe.registers[3].text = "inside";
    // The depth is 1 when the body opens and 3 when it ends, so 3 - 1 = 2 TellTarget blocks are
    // still open inside it and are closed in front of the function's own end.
    probe.TellTargetDepth = 1;
    DecompilerProbe::FunctionEntry& entry = probe.OpenFunctionBody(13);
    // One name was added by the function, so only the last one, "parameter", is removed at its
    // end.
    entry.namesAdded = 1;
    entry.prototypeRegister = 4;
    entry.constructorRegister = 5;
    // A saved register is a number with its old content; at the end it replaces what the body left
    // there, so "inside" gives way to "outside".
    entry.savedRegisters.emplace_back(3, CSWFOperand());
    entry.savedRegisters.back().second.text = "outside";
    probe.TellTargetDepth = 3;
    probe.Decompile(true);

    // Both integers were pushed inside the body and never popped; they vanish without giving a
    // statement.
    EXPECT_TRUE(probe.operandStack.empty());
    EXPECT_EQ(probe.FunctionNameSet, Strings({"outerName"}));
    EXPECT_EQ(probe.registers[3].text, "outside");
    EXPECT_EQ(probe.ClassRecord.PrototypeRegister, 4);
    EXPECT_EQ(probe.ClassRecord.ConstructorRegister, 5);
    EXPECT_EQ(probe.TellTargetDepth, 0);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"// End of TellTarget", "// End of TellTarget",
                                                     "// End of the function", "// Nop"}));
    const CSWFStatement& tellTargetEnd = *probe.GetStatements().front();
    EXPECT_EQ(tellTargetEnd.code, 0x8B);
    EXPECT_EQ(tellTargetEnd.offset, 0u); // the action just decoded
    EXPECT_EQ(tellTargetEnd.target, 13u);
}

// If (or Jump) of length 2 whose branch lands inside the next action.
std::vector<uint8_t> BranchIntoPush(uint8_t branchCode, int16_t distance)
{
    // The branch fills offsets 0 to 4 and its distance counts from 5, where the Push code stands.
    // The Push length is at 6 and 7, the End at 8, the Nop at 9 and the second Push at 10. Read
    // normally, the first Push would swallow all that follows it; a branch into it makes decoding
    // resume at the landing offset instead.
    return ActionAsm()
        .Begin(branchCode).U16(static_cast<uint16_t>(distance)).End()
        .Raw({0x96, 0x00, 0x01}) // Push declaring 256 bytes
        .Op(kEnd)
        .Op(kNop)
        .Push({V::Int(9)})
        .Op(kPop)
        .Bytes();
}

TEST(JumpIntoAction, BranchIntoTheNextActionSkipsItsHandler)
{
    // Distance 1 lands on the Push's length bytes 00 01: an End, which
    // stops the block, as nothing branches past it.
    // The If's own statement is hidden and emptied; the Jump's stays.
    const Strings fromLength = {"// End of the action"};
    Strings afterIf = {""};
    afterIf.insert(afterIf.end(), fromLength.begin(), fromLength.end());
    Strings afterJump = {"// Jump to 6"};
    afterJump.insert(afterJump.end(), fromLength.begin(), fromLength.end());
    EXPECT_EQ(DecodeTexts(BranchIntoPush(0x9D, 1)), afterIf);
    EXPECT_EQ(DecodeTexts(BranchIntoPush(0x99, 1)), afterJump);
    // Distance 3 lands on the End after the Push header, 4 on the Nop.
    EXPECT_EQ(DecodeTexts(BranchIntoPush(0x9D, 3)), Strings({"", "// End of the action"}));
    // Landing on 9 passes over the End at 8, so decoding goes on through the Nop and the value 9.
    EXPECT_EQ(DecodeTexts(BranchIntoPush(0x99, 4)), Strings({"// Jump to 9", "// Nop", "9;"}));
}

TEST(JumpIntoAction, BranchesOutsideTheActionChangeNothing)
{
    // Counted from 5, distance 0 lands on the start of the Push, -1 inside the branch itself, and
    // 20 on offset 25, past the 19 bytes of code. None is inside the Push, so its handler runs.
    for (int16_t distance : {0, -1, 20}) {
        // The Push runs: its payload is the rest of the code, read as values.
        DecompilerProbe probe(BranchIntoPush(0x9D, distance));
        probe.Decompile(true);
        ASSERT_EQ(probe.GetStatements().size(), 1u) << distance;
        EXPECT_EQ(probe.GetStatements().front()->kind, SK_PLAIN) << distance;
        EXPECT_FALSE(probe.operandStack.empty()) << distance;
    }
}

TEST(JumpIntoAction, IfIntoTheNextActionHidesTheIfStatement)
{
    // Nop, If +1, Push into whose length byte the If lands, End.
    DecompilerProbe probe(ActionAsm().Op(kNop).Raw({0x9D, 0x02, 0x00, 0x01, 0x00, 0x96, 0x00, 0x01, kEnd}).Bytes());
    // The If fills offsets 1 to 5, so distance 1 leads to 7, the first length byte of the Push at
    // 6. That byte is 00 and decodes as an End.
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"// Nop", "", "// End of the action"}));
    const CSWFStatement& hiddenIf = **std::next(probe.GetStatements().begin());
    EXPECT_EQ(hiddenIf.kind, SK_HIDDEN);
    // The code changes from 0x9D to 1, the one a hidden Nop has, while the offset stays that of
    // the If.
    EXPECT_EQ(hiddenIf.code, 1);
    EXPECT_EQ(hiddenIf.offset, 1u);
}

TEST(LogicalOperators, DupNotIfPopMakesAnd)
{
    ActionAsm code;
    // If the copy is false, the branch is taken and the 1 stays as the result; otherwise the Pop
    // drops it and the 2 takes its place. That is what && does, so Dup consumes Not, If and Pop
    // and the right side runs up to the label.
    code.Push({V::Int(1)}).Op(kDup).Op(kNot).If("end").Op(kPop).Push({V::Int(2)}).Label("end").Op(kPop);
    DecompilerProbe probe(code.Bytes());
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"1 && 2;"}));
    EXPECT_EQ(probe.ActionCounter, 7); // Push, Dup and the 3 it swallows, Push, Pop
}

TEST(LogicalOperators, DupIfPopMakesOr)
{
    ActionAsm code;
    // Without the Not, the branch keeps a true left value, which is ||. The right side takes
    // several actions here, so the operands can be joined only at the branch target, once 2 + 3 is
    // complete.
    code.Push({V::Int(1)}).Op(kDup).If("end").Op(kPop).Push({V::Int(2)}).Push({V::Int(3)}).Op(kAdd2).Label("end").Op(kPop);
    EXPECT_EQ(DecodeTexts(code.Bytes()), Strings({"1 || 2 + 3;"}));
}

TEST(LogicalOperators, DupAtTheEndOfTheCodeReadsNothingPastIt)
{
    // The pattern bytes are cut off: plain duplicates, no read past the end.
    const std::vector<std::vector<uint8_t>> cases = {
        {0x96, 0x05, 0x00, 7, 1, 0, 0, 0, kDup},
        {0x96, 0x05, 0x00, 7, 1, 0, 0, 0, kDup, kNot, 0x9D, 0x02, 0x00, 0x01},
        {0x96, 0x05, 0x00, 7, 1, 0, 0, 0, kDup, 0x9D, 0x02, 0x00, 0x01},
    };
    for (const auto& code : cases) {
        // In the last two cases the If has only one of its two distance bytes and no Pop follows,
        // so the pattern must not match.
        DecompilerProbe probe(code);
        probe.Decompile(true);
        EXPECT_EQ(probe.StackTexts().front(), "1");
        // The copy is still on the stack, or the cut If took it for its condition.
        const bool ifTookCopy = !probe.GetStatements().empty() && probe.GetStatements().back()->code == 0x9D;
        EXPECT_EQ(probe.StackTexts().size(), ifTookCopy ? 1u : 2u);
    }
}

// The Jump handler records c ? a : b; the loop builds it at the Jump's target.
class ConditionalJoin : public ::testing::Test {
protected:
    // The code is: false branch, a Nop standing in for the Jump, true branch, Pop.
    void Decode(ActionAsm& code, uint32_t jumpOffset, bool withCandidate)
    {
        // Taken before the Pop is added: this is where the true branch ends and the join is built,
        // so the Pop that follows already writes out the joined value.
        const uint32_t endOffset = code.Here();
        code.Op(kPop);
        probe = std::make_unique<DecompilerProbe>(code.Bytes());
        ifStatement.children.push_back(std::make_unique<CSWFOperand>());
        ifStatement.children.front()->text = "c";
        // The list holds a plain pointer to the fixture's statement, so that statement must
        // outlive the decoding.
        if (withCandidate) probe->ConditionalCandidates.ifStatements.push_back(&ifStatement);
        // The false branch runs from offset 0 to the Jump and the true branch from there to the
        // join offset.
        probe->PendingConditionals.push_back({0, jumpOffset, endOffset});
        probe->Decompile(true);
    }

    // Declared before the probe and therefore destroyed after it, so the probe's pointer to it
    // never dangles.
    CSWFStatement ifStatement{0x9D, 0, "", 0};
    std::unique_ptr<DecompilerProbe> probe;
};

TEST_F(ConditionalJoin, BothValuesBecomeTheBranchesOfTheCondition)
{
    ActionAsm code;
    // The false value comes first in the code, since the If branches over it to the true one; the
    // text shows them the other way round.
    code.Push({V::Str("no")});
    const uint32_t jump = code.Here();
    code.Op(kNop).Push({V::Str("yes")});
    Decode(code, jump, true);
    EXPECT_EQ(Texts(probe->GetStatements()), Strings({"// Nop", "c ? \"yes\" : \"no\";"}));
    // The join uses up both the candidate and the pending record, so neither can be applied again
    // at a later offset.
    EXPECT_TRUE(probe->ConditionalCandidates.ifStatements.empty());
    EXPECT_TRUE(probe->PendingConditionals.empty());
}

TEST_F(ConditionalJoin, StatementsOfABranchGoInFrontOfItsValue)
{
    ActionAsm code;
    // The Pop makes "side" a statement of its own before the Jump, so it goes in front of the
    // false value; getTimer(), coming after the Jump, goes in front of the true one. Comma
    // expressions keep them in their order of running.
    code.Push({V::Str("side")}).Op(kPop).Push({V::Str("no")});
    const uint32_t jump = code.Here();
    code.Op(kNop).Op(0x34).Op(kPop).Push({V::Str("yes")});
    Decode(code, jump, true);
    const Strings texts = Texts(probe->GetStatements());
    EXPECT_EQ(texts.back(), "c ? (getTimer(), \"yes\") : (\"side\", \"no\");");
    // The joined statements are hidden.
    for (const auto& statement : probe->GetStatements()) {
        if (statement->text != texts.back()) {
            EXPECT_EQ(statement->kind, SK_HIDDEN) << statement->text;
        }
    }
}

TEST_F(ConditionalJoin, UndefinedValueAfterStatementsAndMissingIf)
{
    ActionAsm code;
    code.Push({V::Str("no")});
    const uint32_t jump = code.Here();
    // An undefined value behind a statement adds nothing to the text, so the branch is just
    // (getTimer()), with no comma.
    code.Op(kNop).Op(0x34).Op(kPop).Push({V::Undefined()});
    // Without a recorded If the condition reads as a missing operand.
    Decode(code, jump, false);
    EXPECT_EQ(Texts(probe->GetStatements()).back(), "null ? (getTimer()) : \"no\";");
}

TEST(FindStatements, ForwardAndBackwardSearchByOffset)
{
    DecompilerProbe probe(ActionAsm().Op(kNop).Op(kNop).Op(kNop).Bytes());
    probe.Decompile(true);
    // Offsets 0, 1, 2.
    StatementList& list = const_cast<StatementList&>(probe.GetStatements());
    EXPECT_EQ((*probe.FindStatementAtOrAfter(list.begin(), 1))->offset, 1u);
    // Nothing lies at or after offset 3, so the forward search returns end(), which must be
    // checked before it is dereferenced.
    EXPECT_EQ(probe.FindStatementAtOrAfter(list.begin(), 3), list.end());
    EXPECT_EQ((*probe.FindStatementBackward(std::prev(list.end()), 1))->offset, 1u);
    EXPECT_EQ(probe.FindStatementBackward(std::prev(list.end()), 0), list.begin());
    // No statement has offset 3; the backward search then settles on the nearest one below, offset
    // 2, where it started.
    EXPECT_EQ((*probe.FindStatementBackward(std::prev(list.end()), 3))->offset, 2u);
}

} // namespace

} // namespace kvx
