#include "decompiler_probe.h"

#include "as2/action_table.h"
#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using test::DecodeTexts;
using test::DecompilerProbe;
using test::Texts;
using V = test::PushValue;
using Strings = std::vector<std::string>;

// The code is kept as a builder and turned into bytes when the case runs, so one case can be
// decoded more than once. The texts list one entry per statement, in order; an empty list means
// that nothing is printed.
struct ControlCase {
    ActionAsm code;
    Strings texts;
};

// The array is taken by reference so that N is deduced from the table. EXPECT_EQ lets the
// remaining cases run after a failure, and the reported case number counts from 0.
template <size_t N>
void ExpectTexts(const ControlCase (&cases)[N])
{
    for (size_t i = 0; i < N; ++i) EXPECT_EQ(DecodeTexts(cases[i].code.Bytes()), cases[i].texts) << "case " << i;
}

// The chained calls hand back a reference to the temporary builder, so std::move takes its content
// into the returned value before the temporary dies; without it the builder would be copied.
ActionAsm GetUrl(std::string_view url, std::string_view target)
{
    return std::move(ActionAsm().Begin(kGetUrl).Str(url).Str(target).End());
}

// The values are pushed in reading order, URL first, which leaves the target on top of the stack.
// An empty list tests the action without operands.
ActionAsm GetUrl2(std::initializer_list<V> pushes, uint8_t flags)
{
    return std::move(ActionAsm().Push(pushes).Begin(kGetUrl2).U8(flags).End());
}

TEST(MovieControlActions, CallStatementsOfTheTable)
{
    for (const As2CallStatementAction& row : kAs2CallStatementActions) {
        ActionAsm code;
        for (int i = 0; i < row.arguments; ++i) code.Push({V::Str("mc")});
        code.Op(row.code);
        const std::string arguments = row.arguments ? "\"mc\"" : "";
        EXPECT_EQ(DecodeTexts(code.Bytes()), Strings({std::string(row.name) + " (" + arguments + ");"})) << row.name;
    }
}

TEST(MovieControlActions, FrameNavigation)
{
    // The frame in kGotoFrame counts from 0 and the source from 1, so 0 prints as 1 and 0xFFFF as
    // 65536, which no longer fits 16 bits. A frame taken from the stack prints unshifted: 5 stays
    // 5. In the flags of kGotoFrame2 the lowest bit picks gotoAndPlay over gotoAndStop, and with 3
    // a 16-bit scene bias follows.
    const ControlCase cases[] = {
        {std::move(ActionAsm().Begin(kGotoFrame).U16(0).End()), {"gotoAndStop(1);"}},
        {std::move(ActionAsm().Begin(kGotoFrame).U16(0xFFFF).End()), {"gotoAndStop(65536);"}},
        {std::move(ActionAsm().Push({V::Int(5)}).Begin(kGotoFrame2).U8(1).End()), {"gotoAndPlay(5);"}},
        {std::move(ActionAsm().Push({V::Str("x")}).Begin(kGotoFrame2).U8(0).End()), {"gotoAndStop(\"x\");"}},
        // The scene bias adds to the frame.
        {std::move(ActionAsm().Push({V::Int(2)}).Begin(kGotoFrame2).U8(3).U16(7).End()), {"gotoAndPlay(2 + 7);"}},
        {std::move(ActionAsm().Begin(kGotoLabel).Str("intro").End()), {"gotoAndStop(\"intro\");"}},
        {std::move(ActionAsm().Push({V::Str("f")}).Op(kCall)), {"call(\"f\");"}},
    };
    ExpectTexts(cases);

    DecompilerProbe probe(ActionAsm().Begin(kGotoFrame).U16(0).End().Bytes());
    probe.Decompile(true);
    const CSWFStatement& goTo = *probe.GetStatements().front();
    // The assertion guards the index below. The operand holds the shifted frame as an integer, 1
    // for a stored 0, and not merely its printed text.
    ASSERT_EQ(goTo.children.size(), 1u);
    EXPECT_EQ(goTo.children[0]->valueType, VT_INTEGER);
    EXPECT_EQ(goTo.children[0]->GetInt(), 1);
}

TEST(MovieControlActions, GetUrlForms)
{
    // The form depends on both strings. A URL starting with "fscommand:", in either case of
    // letters shown, becomes fscommand; without the colon it is an ordinary URL. A target of
    // "_level" plus a number gives the Num forms with the bare number, while "_level" alone is a
    // plain name. An empty URL unloads. What remains is getURL, which leaves out an empty target
    // and escapes quotes inside the URL.
    const ControlCase cases[] = {
        {GetUrl("FSCommand:quit", ""), {"fscommand(\"quit\");"}},
        {GetUrl("FSCommand:quit", "true"), {"fscommand(\"quit\", \"true\");"}},
        {GetUrl("a.swf", "_level1"), {"loadMovieNum(\"a.swf\", 1);"}},
        {GetUrl("", "_level1"), {"unloadMovieNum(1);"}},
        {GetUrl("", "mc"), {"unloadMovie(\"mc\");"}},
        {GetUrl("http://a.b/?q=\"", ""), {"getURL(\"http://a.b/?q=\\\"\");"}},
        {GetUrl("page.html", "_blank"), {"getURL(\"page.html\", \"_blank\");"}},
        // Empty and one-character texts.
        {GetUrl("", ""), {"unloadMovie(\"\");"}},
        {GetUrl("a", ""), {"getURL(\"a\");"}},
        {GetUrl("", "b"), {"unloadMovie(\"b\");"}},
        {GetUrl("a", "b"), {"getURL(\"a\", \"b\");"}},
        {GetUrl("fscommand:", ""), {"fscommand(\"\");"}},
        {GetUrl("fscommand", ""), {"getURL(\"fscommand\");"}},
        {GetUrl("", "_level"), {"unloadMovie(\"_level\");"}},
        // Strings cut off by the end of the code.
        {std::move(ActionAsm().Raw({kGetUrl, 0x02, 0x00, 'a'})), {"getURL(\"a\");"}},
        {std::move(ActionAsm().Raw({kGetUrl, 0x00, 0x00})), {"unloadMovie(\"\");"}},
    };
    ExpectTexts(cases);

    // The exporters read the URL as the movie gives it from the first operand.
    DecompilerProbe probe(GetUrl("a.swf", "_level1").Bytes());
    probe.Decompile(true);
    const CSWFStatement& statement = *probe.GetStatements().front();
    // Only the URL is an operand, without quotes; the level appears in the printed text alone.
    ASSERT_EQ(statement.children.size(), 1u);
    EXPECT_EQ(statement.children[0]->text, "a.swf");
}

TEST(MovieControlActions, GetUrl2Forms)
{
    const ControlCase cases[] = {
        {GetUrl2({V::Str("vars.txt"), V::Str("mc")}, 0xC1), {"loadVariables(\"vars.txt\", \"mc\", \"GET\");"}},
        {GetUrl2({V::Str("vars.txt"), V::Str("_level0")}, 0x80), {"loadVariablesNum(\"vars.txt\", 0);"}},
        {GetUrl2({V::Str("a.swf"), V::Str("mc")}, 0x40), {"loadMovie(\"a.swf\", \"mc\");"}},
        {GetUrl2({V::Str("a.swf"), V::Str("_level2")}, 0x00), {"loadMovieNum(\"a.swf\", 2);"}},
        {GetUrl2({V::Str(""), V::Str("mc")}, 0x00), {"unloadMovie(\"mc\");"}},
        {GetUrl2({V::Str(""), V::Str("_level3")}, 0x00), {"unloadMovieNum(3);"}},
        {GetUrl2({V::Str("http://x"), V::Str("_blank")}, 0x02), {"getURL(\"http://x\", \"_blank\", \"POST\");"}},
        {GetUrl2({V::Str("http://x"), V::Str("")}, 0x00), {"getURL(\"http://x\", \"\");"}},
        // "_level" + n: the level number alone; "fscommand:" + c: the command alone.
        {std::move(ActionAsm()
                       .Push({V::Str("a.swf"), V::Str("_level"), V::Str("n")})
                       .Op(kGetVariable)
                       .Op(kAdd2)
                       .Begin(kGetUrl2).U8(0).End()),
         {"loadMovieNum(\"a.swf\", n);"}},
        {std::move(ActionAsm()
                       .Push({V::Str("FSCommand:"), V::Str("cmd")})
                       .Op(kGetVariable)
                       .Op(kAdd2)
                       .Push({V::Str("")})
                       .Begin(kGetUrl2).U8(0).End()),
         {"fscommand(cmd, \"\");"}},
        // A missing target and URL read as null.
        {GetUrl2({}, 0x00), {"getURL(null, null);"}},
    };
    ExpectTexts(cases);
    {
        // The level test looks past the colours.
        kvx::FormatModeScope html(kvx::FormatMode::kHtml);
        // Index 8 is the row that adds "_level" and n, so a row put in above it moves this index.
        // The enclosing braces end HTML mode before the probe below, which expects plain text.
        EXPECT_EQ(DecodeTexts(cases[8].code.Bytes()),
                  Strings({"loadMovieNum(<span class=\"brown\">\"a.swf\"</span>, n);"}));
    }

    DecompilerProbe probe(GetUrl2({V::Str("u"), V::Str("t")}, 0).Bytes());
    probe.Decompile(true);
    const CSWFStatement& statement = *probe.GetStatements().front();
    ASSERT_EQ(statement.children.size(), 2u);
    // The URL comes from the stack as an expression, so its quotes are part of the operand's text,
    // unlike the bare URL that kGetUrl keeps.
    EXPECT_EQ(statement.children[0]->text, "\"u\"");
}

TEST(MovieControlActions, Properties)
{
    // The property number indexes a table of names: 0 is _x, 6 _alpha, 13 _name and 21 _ymouse,
    // the last before numbers print as themselves. The string "21" works like the number. An empty
    // target leaves just the property, without getProperty. The kPop after a read turns the value
    // on the stack into a statement; kSetProperty is one already. On an empty stack, target and
    // value print as null and the property as _x.
    const ControlCase cases[] = {
        {std::move(ActionAsm().Push({V::Str(""), V::Int(0)}).Op(kGetProperty).Op(kPop)), {"_x;"}},
        {std::move(ActionAsm().Push({V::Str("mc"), V::Int(13)}).Op(kGetProperty).Op(kPop)),
         {"getProperty(\"mc\", _name);"}},
        {std::move(ActionAsm().Push({V::Str("mc"), V::Str("21")}).Op(kGetProperty).Op(kPop)),
         {"getProperty(\"mc\", _ymouse);"}},
        // Numbers past the table print as themselves.
        {std::move(ActionAsm().Push({V::Str("mc"), V::Int(22)}).Op(kGetProperty).Op(kPop)),
         {"getProperty(\"mc\", 22);"}},
        {std::move(ActionAsm().Push({V::Str(""), V::Int(255)}).Op(kGetProperty).Op(kPop)), {"255;"}},
        {std::move(ActionAsm().Push({V::Str(""), V::Int(-1)}).Op(kGetProperty).Op(kPop)), {"-1;"}},
        {std::move(ActionAsm().Push({V::Str("mc"), V::Int(6), V::Int(50)}).Op(kSetProperty)),
         {"setProperty(\"mc\", _alpha, 50);"}},
        {std::move(ActionAsm().Push({V::Str("mc"), V::Int(255), V::Int(50)}).Op(kSetProperty)),
         {"setProperty(\"mc\", 255, 50);"}},
        {std::move(ActionAsm().Op(kGetProperty).Op(kSetProperty)), {"setProperty(null, _x, null);"}},
    };
    ExpectTexts(cases);
}

TEST(MovieControlActions, DuplicateMovieClipDepth)
{
    // Depths are stored with 16384 added, and the source shows them without it: 16390 prints as 6,
    // and 16384 + d as d. INT32_MIN minus 16384 leaves the 32-bit range and has to wrap, giving
    // 2147467264; done in plain signed arithmetic this would be undefined behaviour. A depth that
    // is only a string has nothing to subtract and prints as it is.
    const ControlCase cases[] = {
        {std::move(ActionAsm()
                       .Push({V::Str("src"), V::Str("copy"), V::Int(16384), V::Str("d")})
                       .Op(kGetVariable)
                       .Op(kAdd2)
                       .Op(kCloneSprite)),
         {"duplicateMovieClip(\"src\", \"copy\", d);"}},
        {std::move(ActionAsm().Push({V::Str("src"), V::Str("copy"), V::Int(16390)}).Op(kCloneSprite)),
         {"duplicateMovieClip(\"src\", \"copy\", 6);"}},
        {std::move(ActionAsm().Push({V::Str("src"), V::Str("copy"), V::Int(INT32_MIN)}).Op(kCloneSprite)),
         {"duplicateMovieClip(\"src\", \"copy\", 2147467264);"}},
        {std::move(ActionAsm().Push({V::Str("src"), V::Str("copy"), V::Str("d")}).Op(kCloneSprite)),
         {"duplicateMovieClip(\"src\", \"copy\", \"d\");"}},
    };
    ExpectTexts(cases);
}

TEST(MovieControlActions, StartDragWithAndWithoutConstraint)
{
    // The target is on top, then the lock flag, then the constraint flag. Only a constraint flag
    // of 1 takes the four values below it, printed in the order they were pushed: 10, 20, 30, 40.
    // With no operands at all, the target reads null, the lock false, and no constraint is
    // printed.
    const ControlCase cases[] = {
        {std::move(ActionAsm().Push({V::Int(0), V::Int(1), V::Str("mc")}).Op(kStartDrag)),
         {"startDrag (\"mc\", true);"}},
        {std::move(ActionAsm()
                       .Push({V::Int(10), V::Int(20), V::Int(30), V::Int(40), V::Int(1), V::Int(0), V::Str("mc")})
                       .Op(kStartDrag)),
         {"startDrag (\"mc\", false, 10, 20, 30, 40);"}},
        {std::move(ActionAsm().Op(kStartDrag)), {"startDrag (null, false);"}},
    };
    ExpectTexts(cases);
}

TEST(MovieControlActions, TellTargetBlocksBalance)
{
    // A name opens the block and an empty name closes it, so the depth must be back at 0 after the
    // pair.
    DecompilerProbe probe(ActionAsm()
                              .Begin(kSetTarget).Str("mc").End()
                              .Op(kPlay)
                              .Begin(kSetTarget).Str("").End()
                              .Bytes());
    probe.Decompile(true);
    EXPECT_EQ(Texts(probe.GetStatements()), Strings({"tellTarget(\"mc\")", "play ();", "// End of TellTarget"}));
    EXPECT_EQ(probe.GetStatements().front()->kind, SK_TELL_TARGET);
    EXPECT_EQ(probe.GetStatements().back()->kind, SK_END_TELL_TARGET);
    EXPECT_EQ(probe.TellTargetDepth, 0);
    // The exporters read the target name from the first operand.
    EXPECT_EQ(probe.GetStatements().front()->children.at(0)->text, "mc");

    // The first row never closes its block, and no end line is made up for it. In the last row,
    // register 9 has never been set and counts as an empty target, so the end line prints although
    // no block is open.
    const ControlCase cases[] = {
        {std::move(ActionAsm().Push({V::Str("mc")}).Op(kSetTarget2).Op(kStop)), {"tellTarget(\"mc\")", "stop ();"}},
        // tellTarget of the clip itself: nothing.
        {std::move(ActionAsm().Push({V::Str("_target")}).Op(kGetVariable).Op(kSetTarget2)), {}},
        {std::move(ActionAsm().Push({V::Register(9)}).Op(kSetTarget2)), {"// End of TellTarget"}},
    };
    ExpectTexts(cases);

    // A second target without an empty one between them nests inside the first, hence depth 2. The
    // operand keeps its quotes because the name comes from the stack as an expression.
    DecompilerProbe second(ActionAsm().Push({V::Str("a")}).Op(kSetTarget2).Push({V::Str("b")}).Op(kSetTarget2).Bytes());
    second.Decompile(true);
    EXPECT_EQ(second.TellTargetDepth, 2);
    EXPECT_EQ(second.GetStatements().back()->children.at(0)->text, "\"b\"");
}

TEST(MovieControlActions, IfFrameLoadedBlocks)
{
    // The stored frame 4 prints as 5. The byte after it counts the actions that belong to the
    // block: with 1, play is inside and stop follows the end line; with 0 the block is empty and
    // ends at once.
    const ControlCase cases[] = {
        {std::move(ActionAsm().Begin(kWaitForFrame).U16(4).U8(1).End().Op(kPlay).Op(kStop)),
         {"ifFrameLoaded(5)", "play ();", "// End of ifFrameLoaded", "stop ();"}},
        {std::move(ActionAsm().Push({V::Str("f")}).Begin(kWaitForFrame2).U8(0).End().Op(kStop)),
         {"ifFrameLoaded(\"f\")", "// End of ifFrameLoaded", "stop ();"}},
    };
    ExpectTexts(cases);
}

TEST(MovieControlActions, HtmlModeColoursTheSameForms)
{
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    // The prefix is removed first, then the rest is escaped inside the coloured quotes, so markup
    // in a movie's strings cannot turn into markup of the output.
    EXPECT_EQ(DecodeTexts(GetUrl("fscommand:<q>", "").Bytes()),
              Strings({"fscommand(<span class=\"brown\">\"&lt;q&gt;\"</span>);"}));
    EXPECT_EQ(DecodeTexts(GetUrl("", "_level1").Bytes()), Strings({"unloadMovieNum(1);"}));
    EXPECT_EQ(DecodeTexts(ActionAsm().Begin(kGotoLabel).Str("a<b").End().Bytes()),
              Strings({"gotoAndStop(<span class=\"brown\">\"a&lt;b\"</span>);"}));
    EXPECT_EQ(DecodeTexts(ActionAsm().Op(kStop).Bytes()), Strings({"<span class=\"blue\">stop</span> ();"}));
}

} // namespace

} // namespace kvx
