/*
 * Checks how expression texts are kept within limits. A text being built may pass the cap by one
 * byte, which is how the later cut knows that something is missing and adds the marker. A budget
 * object, while it lives, also lowers the cap for long texts once the budget is spent. The tests
 * set small limits through scoped objects, which must outlive the calls they affect.
 */
#include "script/expression_text.h"

#include "util/limits.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

const std::string kMarker = kvx::kCutMarker;

TEST(ExpressionText, CappedAppendKeepsWhatTheCutShows)
{
    kvx::ScopedLimit cap(kvx::GetLimits().expressionTextBytes, uint64_t{10});
    std::string built = "abc";
    kvx::AppendCapped(built, std::string(1000, 'x'));
    EXPECT_EQ(built.size(), 11u); // one byte past the cap, so the cut still happens
    kvx::AppendCapped(built, "more");
    EXPECT_EQ(built.size(), 11u);

    // The same text built whole and then cut: 3 bytes of abc and 7 of x fill the cap of 10.
    std::string whole = "abc" + std::string(1000, 'x');
    kvx::CapExpressionText(whole);
    kvx::CapExpressionText(built);
    EXPECT_EQ(built, whole);
    EXPECT_EQ(built, "abcxxxxxxx" + kMarker);
}

TEST(ExpressionText, RepeatedItemsReadAsAppendedOneByOne)
{
    kvx::ScopedLimit cap(kvx::GetLimits().expressionTextBytes, uint64_t{40});
    auto oneByOne = [](std::string out, uint64_t count, bool first) {
        // Stopping past 40 bytes is what lets a count of 1 << 40 finish. Six items give 36 or 38
        // bytes and the seventh passes the cap.
        for (uint64_t i = 0; i < count && out.size() <= 40; ++i) {
            if (i != 0 || !first) kvx::AppendCapped(out, ", ");
            kvx::AppendCapped(out, "null");
        }
        return out;
    };
    for (const uint64_t count : {0ull, 1ull, 2ull, 3ull, 6ull, 7ull, 100ull, 1ull << 40})
        for (const bool first : {true, false}) {
            std::string bulk = "f(";
            kvx::AppendRepeatedItems(bulk, "null", count, first);
            EXPECT_EQ(bulk, oneByOne("f(", count, first)) << count << first;
        }
}

TEST(ExpressionText, SpentBudgetCutsOnlyLongTexts)
{
    kvx::ScopedLimit cap(kvx::GetLimits().expressionTextBytes, uint64_t{10000});
    kvx::ScopedLimit perByte(kvx::GetLimits().expressionTextPerCodeByte, uint64_t{1});
    const kvx::ExpressionTextBudget budget(100); // the floor: one full expression, 10,000 bytes
    EXPECT_EQ(kvx::ExpressionTextBudgetLeft(), 10000u);

    std::string first(9000, 'a');
    kvx::CapExpressionText(first);
    EXPECT_EQ(first.size(), 9000u);
    // Only 1,000 of the 10,000 bytes are left, so spending 2,000 fails and leaves nothing.
    EXPECT_FALSE(kvx::SpendExpressionTextBudget(2000));
    EXPECT_EQ(kvx::ExpressionTextBudgetLeft(), 0u);

    std::string shortText = "a + b";
    kvx::CapExpressionText(shortText);
    EXPECT_EQ(shortText, "a + b");
    std::string longText(9000, 'b');
    kvx::CapExpressionText(longText);
    EXPECT_EQ(longText, std::string(4096, 'b') + kMarker);
    EXPECT_EQ(kvx::ExpressionTextCap(), 4096u);
}

TEST(ExpressionText, NoBudgetOutsideARun)
{
    EXPECT_EQ(kvx::ExpressionTextBudgetLeft(), UINT64_MAX);
    EXPECT_TRUE(kvx::SpendExpressionTextBudget(UINT64_MAX));
    {
        const kvx::ExpressionTextBudget budget(1);
        EXPECT_EQ(kvx::ExpressionTextBudgetLeft(), kvx::GetLimits().expressionTextBytes.load());
    }
    EXPECT_EQ(kvx::ExpressionTextBudgetLeft(), UINT64_MAX);
}

} // namespace

} // namespace kvx
