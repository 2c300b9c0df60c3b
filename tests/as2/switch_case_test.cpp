// The If actions the switch pass takes for case tests.
#include "as2/passes/structuring_passes.h"
#include "script/operand_builders.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using kvx::as2::IsIfEqualityTest;
using test::Binary;
using test::Value;

TEST(SwitchCases, IfEqualityTestNeedsARawEqualityCondition)
{
    auto ifWith = [](std::unique_ptr<CSWFOperand> condition, uint16_t code = 0x9D) {
        auto statement = std::make_unique<CSWFStatement>(code, 0, "", 0);
        if (condition) statement->children.push_back(std::move(condition));
        return statement;
    };
    EXPECT_TRUE(IsIfEqualityTest(*ifWith(Binary(OP_EQUAL, Value("x"), Value("1")))));
    EXPECT_TRUE(IsIfEqualityTest(*ifWith(Binary(OP_STRICT_EQUAL, Value("x"), Value("1")))));
    EXPECT_FALSE(IsIfEqualityTest(*ifWith(Binary(OP_NOT_EQUAL, Value("x"), Value("1")))));
    EXPECT_FALSE(IsIfEqualityTest(*ifWith(Binary(OP_EQUAL, Value("x"), Value("1")), 0x99)));
    EXPECT_FALSE(IsIfEqualityTest(*ifWith(nullptr)));
    // Simplify marks a normalised node, so it no longer reads as a case test.
    auto swapped = CSWFOperand::Simplify(Binary(OP_EQUAL, Value("1"), Binary(OP_ADD, Value("x"), Value("y"))));
    EXPECT_EQ(swapped->text, "x + y == 1");
    EXPECT_FALSE(IsIfEqualityTest(*ifWith(std::move(swapped))));
}

} // namespace

} // namespace kvx
