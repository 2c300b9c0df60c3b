// The do-while pass on hand-built statements: an If that branches back
// opens the loop at the first statement its target reaches and closes it
// with its own condition, whatever decoded the statements.
#include "as2/passes/structuring_passes.h"
#include "script/operand_builders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

using test::Binary;
using test::Value;

constexpr uint16_t kIfCode = 0x9D;

// The program owns each statement through a unique_ptr, so the returned reference stays valid
// while later calls grow the list. Plain statements get a target above their own offset; the If
// gets one at or below it, which is what makes it a backward branch.
CSWFStatement& AppendAt(StatementProgram& program, uint16_t code, uint32_t offset, std::string text, uint32_t target)
{
    program.Statements().push_back(std::make_unique<CSWFStatement>(SK_PLAIN, code, offset, std::move(text), target));
    return *program.Statements().back();
}

// The pass runs between StartPasses and EndPasses, and the texts are read after EndPasses, so they
// show the finished list.
std::vector<std::string> TextsAfterPass(StatementProgram& program)
{
    program.StartPasses();
    kvx::as2::BuildDoWhileLoops(program);
    program.EndPasses();
    std::vector<std::string> texts;
    for (const auto& statement : program.Statements()) texts.push_back(statement->text);
    return texts;
}

TEST(As2DoWhilePass, BackwardIfOpensTheLoopAtItsTarget)
{
    const struct {
        const char* name;
        uint32_t target;
        std::vector<std::string> texts;
    } cases[] = {
        {"target on a statement", 4, {"play ();", "do", "a ();", "b ();", "while (i < 3);", "stop ();"}},
        {"target inside a statement", 5, {"play ();", "a ();", "do", "b ();", "while (i < 3);", "stop ();"}},
        {"target before the first statement", 0, {"do", "play ();", "a ();", "b ();", "while (i < 3);", "stop ();"}},
    };
    // Target 5 lies between a () at 4 and b () at 8, so the loop opens at b (), the first
    // statement at or after it. Target 0 lies before play () at 2, so the loop takes in
    // everything.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatementProgram program;
        AppendAt(program, 0x06, 2, "play ();", 3);
        AppendAt(program, 0x26, 4, "a ();", 6);
        AppendAt(program, 0x26, 8, "b ();", 10);
        CSWFStatement& test = AppendAt(program, kIfCode, 10, "", c.target);
        // The If has no text of its own; the "i < 3" in the closing line comes from this child
        // operand.
        test.children.push_back(Binary(OP_LESS, Value("i"), Value("3")));
        AppendAt(program, 0x07, 15, "stop ();", 16);
        EXPECT_EQ(TextsAfterPass(program), c.texts);
        for (const auto& statement : program.Statements()) {
            // The opening statement records where its loop ends, 10, which is the offset of the
            // If.
            if (statement->kind == SK_DO) {
                EXPECT_EQ(statement->endOffset, 10u);
            }
            // The closing statement has given up the If's action code.
            if (statement->kind == SK_END_DO) {
                EXPECT_EQ(statement->code, 0);
            }
        }
    }
}

// Obfuscators put in loops that never run: if (null != null) back into itself.
TEST(As2DoWhilePass, DeadLoopTestGoes)
{
    StatementProgram program;
    AppendAt(program, 0x06, 0, "play ();", 1);
    // The If stands at 5 and targets 3. The first statement at or after 3 is the If itself, so the
    // loop has no body, and with a condition that is never true neither a do nor a while is left.
    CSWFStatement& test = AppendAt(program, kIfCode, 5, "", 3);
    test.children.push_back(Binary(OP_NOT_EQUAL, Value("null", VT_NULL), Value("null", VT_NULL)));
    AppendAt(program, 0x07, 10, "stop ();", 11);
    EXPECT_EQ(TextsAfterPass(program), (std::vector<std::string>{"play ();", "stop ();"}));
}

} // namespace

} // namespace kvx
