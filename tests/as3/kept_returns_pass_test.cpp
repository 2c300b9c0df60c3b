// The kept-returns pass on hand-built statements: a store into a temporary
// followed by the return of that register becomes one return of the value,
// unless another path, a conversion or another store makes the register
// mean more than the value.
#include "as3/opcode_codes.h"
#include "as3/passes/structuring_passes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace kvx {

namespace {

// Builds the operand for a register. The pass is given both the printed name and the register
// number, so the two must agree.
std::unique_ptr<CSWFOperand> KeptRegister(int32_t index)
{
    auto reg = std::make_unique<CSWFOperand>();
    reg->text = "_loc" + std::to_string(index) + "_";
    reg->flags = OF_LOCAL_REGISTER;
    reg->sourceRegister = index;
    return reg;
}

// Gives every statement a length of two bytes. The returned reference stays good while more
// statements are appended, because the program holds them through pointers.
CSWFStatement& AppendKept(StatementProgram& program, StatementKind kind, uint16_t code, uint32_t offset,
                          std::string text)
{
    program.Statements().push_back(std::make_unique<CSWFStatement>(kind, code, offset, std::move(text), offset + 2));
    return *program.Statements().back();
}

// Leaves hidden statements out, so a return that has been folded away and the closing of a scope
// do not show up in the comparison.
std::vector<std::string> ShownTexts(const StatementProgram& program)
{
    std::vector<std::string> texts;
    for (const auto& statement : program.Statements())
        if (statement->kind != SK_HIDDEN) texts.push_back(statement->text);
    return texts;
}

TEST(As3KeptReturnsPass, FoldsOnlyAReturnNothingElseReaches)
{
    // One case folds and the other five differ from it in a single fact each, so a failure points
    // at the condition that was missed.
    const struct {
        const char* name;
        bool storedBefore;
        bool typed;
        uint32_t branchTarget;  // 0: none
        int32_t returned;
        bool folds;
    } cases[] = {
        {"kept temporary", false, false, 0, 2, true},
        {"a branch to the return", false, false, 14, 2, false},
        {"a branch to the scope close", false, false, 12, 2, false},
        {"a coerced local", false, true, 0, 2, false},
        {"a local stored twice", true, false, 0, 2, false},
        {"another register returned", false, false, 0, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatementProgram program;
        if (c.storedBefore) {
            CSWFStatement& first = AppendKept(program, SK_PLAIN, kStoreCode, 2, "_loc2_ = y");
            first.children.push_back(KeptRegister(2));
            first.children.push_back(std::make_unique<CSWFOperand>());
        }
        // The store holds the register as its first child and the value as its second. It sits at
        // 10, the scope close at 12 and the return at 14; a branch to 12 or 14 would reach the
        // return without passing the store.
        CSWFStatement& store = AppendKept(program, SK_PLAIN, kStoreCode, 10, "var _loc2_:* = x");
        store.children.push_back(KeptRegister(2));
        store.children.push_back(std::make_unique<CSWFOperand>());
        store.children.back()->text = "x";
        AppendKept(program, SK_HIDDEN, 0x1D, 12, "popscope");
        CSWFStatement& exit = AppendKept(program, SK_PLAIN, kOpReturnValue, 14, "return _loc2_");
        exit.children.push_back(KeptRegister(c.returned));

        // The return at 14 ends at 16, so 17 flags cover the offsets 0 to 16, including the one
        // just past the code.
        std::vector<bool> branchTargets(17, false);
        if (c.branchTarget) branchTargets[c.branchTarget] = true;
        std::map<uint32_t, std::string> localTypes;
        // A declared type means the store may convert the value, so returning x directly could
        // give a different result.
        if (c.typed) localTypes[2] = "int";
        const std::unordered_set<const CSWFOperand*> filterSources;
        const As3DecodedBody body;
        const As3DecodeFacts facts{body, branchTargets, localTypes, {}, filterSources};
        As3LocalDeclarations declarations{{2, {&store, "_loc2_", "*", false}}};

        program.StartPasses();
        kvx::as3::FoldKeptReturns(program, facts, declarations);
        program.EndPasses();

        std::vector<std::string> expected{"var _loc2_:* = x", "return _loc2_"};
        if (c.folds) expected = {"return x"};
        if (c.storedBefore) expected.insert(expected.begin(), "_loc2_ = y");
        EXPECT_EQ(ShownTexts(program), expected);
        // The store itself turns into the return and keeps its place. With the register gone its
        // declaration has to go too; when nothing folds, both stay as they were.
        EXPECT_EQ(store.code, c.folds ? kOpReturnValue : kStoreCode);
        EXPECT_EQ(declarations.count(2), c.folds ? 0u : 1u);
    }
}

} // namespace

} // namespace kvx
