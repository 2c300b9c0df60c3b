// The statement program answers the passes' searches alike whether its index
// runs or not, and cuts the texts it inserts only when asked to.
#include "script/statement_program.h"

#include "util/limits.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace kvx {

namespace {

using Pos = StatementProgram::Pos;

// Offsets 0, 4, 4 (hidden), 8 (hidden), 12.
void FillProgram(StatementProgram& program)
{
    const struct {
        uint32_t offset;
        StatementKind kind;
    } rows[] = {{0, SK_PLAIN}, {4, SK_PLAIN}, {4, SK_HIDDEN}, {8, SK_HIDDEN}, {12, SK_PLAIN}};
    for (const auto& row : rows)
        program.Statements().push_back(std::make_unique<CSWFStatement>(row.kind, 0, row.offset, "", 0));
}

// A position as its place in the list; the end is the list's size.
long Place(StatementProgram& program, Pos position) { return std::distance(program.begin(), position); }

// Every search from every position and offset, as places.
std::vector<long> AllAnswers(StatementProgram& program)
{
    std::vector<long> answers;
    const int64_t offsets[] = {-1, 0, 3, 4, 5, 8, 12, 13, int64_t{UINT32_MAX} + 5};
    for (Pos position = program.begin();; ++position) {
        for (const int64_t offset : offsets) {
            answers.push_back(Place(program, program.FirstAtOrAfter(position, offset)));
            answers.push_back(Place(program, program.WalkBackToOffset(position, offset)));
            answers.push_back(Place(program, program.WalkBackFrom(position, offset)));
        }
        answers.push_back(Place(program, program.FirstShown(position)));
        answers.push_back(Place(program, program.PreviousShown(position)));
        if (position == program.end()) break;
    }
    return answers;
}

TEST(StatementProgram, SearchesAnswerAlikeWithAndWithoutTheIndex)
{
    StatementProgram program;
    FillProgram(program);
    const std::vector<long> walked = AllAnswers(program);
    program.StartPasses();
    EXPECT_EQ(AllAnswers(program), walked);
    program.EndPasses();

    // Walking back stops at the earliest statement of an offset, and finds
    // none from a position below it.
    const Pos last = std::prev(program.end());
    EXPECT_EQ(Place(program, program.WalkBackToOffset(last, 4)), 1);
    EXPECT_EQ(Place(program, program.WalkBackToOffset(program.end(), 4)), 1);
    EXPECT_EQ(program.WalkBackToOffset(program.begin(), 4), program.end());
    EXPECT_EQ(Place(program, program.WalkBackToOffset(last, 0)), 0);

    // Walking back from a position never asks about the position itself:
    // one below the offset is its own answer.
    EXPECT_EQ(Place(program, program.WalkBackFrom(last, 4)), 1);
    EXPECT_EQ(Place(program, program.WalkBackFrom(program.begin(), 4)), 0);
    EXPECT_EQ(Place(program, program.WalkBackFrom(std::next(program.begin()), 13)), 1);
    EXPECT_EQ(Place(program, program.WalkBackFrom(last, 0)), 0);
}

TEST(StatementProgram, InsertedTextsAreCutOnlyWhenCapped)
{
    kvx::ScopedLimit cap(kvx::GetLimits().expressionTextBytes, uint64_t{100});
    const std::string longText(300, 'x');
    for (const auto texts : {StatementProgram::InsertedTexts::kAsGiven, StatementProgram::InsertedTexts::kCapped}) {
        StatementProgram program(texts);
        FillProgram(program);
        program.StartPasses();
        const Pos inserted = program.Insert(program.end(), SK_PLAIN, 0, 16, longText, 16);
        EXPECT_EQ(std::next(inserted), program.end());
        const bool capped = texts == StatementProgram::InsertedTexts::kCapped;
        EXPECT_EQ((*inserted)->text.size() < longText.size(), capped);
        EXPECT_EQ(Place(program, program.FirstAtOrAfter(program.begin(), 13)), 5);
        program.EndPasses();
    }
}

} // namespace

} // namespace kvx
