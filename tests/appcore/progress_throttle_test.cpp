/*
 * Feeds ProgressThrottle a run of stage and value reports and records the ones it accepts. Stage 0
 * opens a run and carries its range, stage 1 carries positions and stage 2 ends it.
 */
#include "appcore/progress_throttle.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kvx {

namespace {

TEST(ProgressThrottle, PassesStartsEndsAndWholePercentSteps)
{
    kvx::ProgressThrottle throttle;
    std::vector<std::pair<int, int>> passed;
    const auto report = [&](int stage, int value) {
        if (throttle.Accept(stage, value)) passed.emplace_back(stage, value);
    };
    report(0, 1000);
    // With a range of 1000 a percent is 10 steps, so of these 1001 reports 0, 10, 20 and so on up
    // to 1000 pass.
    for (int i = 0; i <= 1000; ++i) report(1, i);
    report(2, 0);
    ASSERT_EQ(passed.size(), 103u) << "start, 101 percents (0 to 100), end";
    EXPECT_EQ(passed[1], std::make_pair(1, 0));
    EXPECT_EQ(passed[2], std::make_pair(1, 10));
    EXPECT_EQ(passed[101], std::make_pair(1, 1000));
    // A second start resets the throttle. With range 0 the start and the first position pass and
    // the next position does not, which adds 2 to the 103.
    report(0, 0);
    report(1, 5);
    report(1, 6);
    EXPECT_EQ(passed.size(), 106u - 1) << "an empty range shows 0 once";
}

} // namespace

} // namespace kvx
