#include "as2/action_decompiler.h"
#include "as2/action_segment.h"
#include "script/code_formatter.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace kvx {

namespace {

constexpr uint16_t kPush = 0x96;
constexpr uint16_t kJump = 0x99;
// The upper end of the range to print. It lies far above the largest offset used here, which is
// 30000 in the test with ten thousand literals.
constexpr uint32_t kWholeCode = 0xFFFFFF;

// Makes the marker that stands for a function literal inside a statement's text. Head "function
// ()" and number 12 give "@%@function ()@%@12@%@". The last mark is part of the form: without it
// the text is not taken as a marker and prints unchanged.
std::string Placeholder(const std::string& head, int number)
{
    return "@%@" + head + "@%@" + std::to_string(number) + "@%@";
}

// A statement list as the decompiler's passes leave it, built by hand.
class Script {
public:
    // The code counts as well as the kind: a plain comment prints with kPush, but leaves an empty
    // line with kJump.
    Script& Add(StatementKind kind, uint32_t offset, const std::string& text, uint16_t code = kPush)
    {
        decompiler_->AddStatement(kind, code, offset, text, 0);
        return *this;
    }
    Script& Plain(uint32_t offset, const std::string& text) { return Add(SK_PLAIN, offset, text); }
    // The opening statement of a function literal; its number comes back.
    int Literal(uint32_t offset, uint32_t bodyEnd, const std::string& head = "function ()")
    {
        // The placeholder text needs the number before the opening is registered, so it is taken
        // from the count of openings so far: the first literal gets 0, the next 1.
        const int number = static_cast<int>(decompiler_->GetFunctionLiterals().openings.size());
        CSWFStatement* opening =
            decompiler_->AddStatement(SK_FUNCTION_LITERAL, 0x9B, offset, Placeholder(head, number), offset + 1);
        // Confirms that registration hands out the number already written into the text; a
        // mismatch would make every use point at another body.
        EXPECT_EQ(decompiler_->RegisterFunctionLiteral(opening, bodyEnd), number);
        return number;
    }
    Script& EndFunction(uint32_t offset) { return Add(SK_END_FUNCTION, offset, "// End of the function", 0); }

    // Each call writes into a segment of its own, so one script can be rendered repeatedly with
    // different layouts and no text carries over.
    std::string Render(uint8_t endComments = 1, int braceOnSameLine = 0, int indentWidth = 4, uint8_t level = 0)
    {
        CSWFActionSegment segment(nullptr, 0, 6, ASK_FRAME, 0, nullptr, 0, 0, 1);
        segment.SetLayoutOptions(endComments, braceOnSameLine, indentWidth);
        segment.WriteStatements(*decompiler_, 0, kWholeCode, level);
        return segment.GetText();
    }

    CSWFActionDecompiler& Decompiler() { return *decompiler_; }

private:
    std::unique_ptr<CSWFActionDecompiler> decompiler_ = std::make_unique<CSWFActionDecompiler>(nullptr, 0, 6);
};

TEST(StatementRenderer, EmptyListAndEndActionsPrintNothing)
{
    EXPECT_EQ(Script().Render(), "");
    Script ends;
    // The code 0 is what silences the plain comment here; with kPush the same kind of statement is
    // printed, as "// kept" shows below.
    ends.Add(SK_PLAIN, 0, "// End of the action", 0).Add(SK_HIDDEN, 1, "// Nop", 1);
    EXPECT_EQ(ends.Render(), "");
}

TEST(StatementRenderer, IfElseLayouts)
{
    Script script;
    // There is no end statement between b() and the else, because SK_ELSE closes the open block
    // itself before it opens its own.
    script.Add(SK_IF, 1, "if (a)").Plain(2, "b();").Add(SK_ELSE, 3, "else").Plain(4, "c();");
    script.Add(SK_END_IF, 5, "// end if", 0);
    EXPECT_EQ(script.Render(1, 0, 4), "if (a)\r\n{\r\n    b();\r\n}\r\nelse\r\n{\r\n    c();\r\n} // end if\r\n");
    EXPECT_EQ(script.Render(1, 1, 2), "if (a) {\r\n  b();\r\n}\r\nelse {\r\n  c();\r\n} // end if\r\n");
    EXPECT_EQ(script.Render(0, 1, 4), "if (a) {\r\n    b();\r\n}\r\nelse {\r\n    c();\r\n}\r\n");
    // The starting level indents every line.
    EXPECT_EQ(script.Render(0, 1, 1, 2), "  if (a) {\r\n   b();\r\n  }\r\n  else {\r\n   c();\r\n  }\r\n");
}

TEST(StatementRenderer, DoLoopKeepsItsConditionWithoutEndComments)
{
    Script script;
    // The text of SK_END_DO is the loop's condition, so it must survive when end comments are off,
    // whereas "// end while" goes.
    script.Add(SK_DO, 1, "do").Plain(2, "i++;").Add(SK_END_DO, 3, "while (i < 3);", 0);
    script.Add(SK_WHILE, 4, "while (x)").Add(SK_BREAK, 5, "break;").Add(SK_END_WHILE, 6, "// end while", 0);
    EXPECT_EQ(script.Render(0, 1, 4), "do {\r\n    i++;\r\n} while (i < 3);\r\nwhile (x) {\r\n    break;\r\n}\r\n");
}

TEST(StatementRenderer, ClosingAtLevelZeroStaysThere)
{
    Script script;
    // Nothing is open at the first end, so the level has to stay at 0 rather than wrap around. The
    // else closes at level 0 too, then raises the level to 1 for b(). No end follows it, so its
    // brace stays open in the text.
    script.Add(SK_END_IF, 1, "// end if", 0).Plain(2, "a();").Add(SK_ELSE, 3, "else").Plain(4, "b();");
    EXPECT_EQ(script.Render(1, 0, 4), "} // end if\r\na();\r\n}\r\nelse\r\n{\r\n    b();\r\n");
}

TEST(StatementRenderer, JumpCommentLeavesAnEmptyLine)
{
    for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
        kvx::FormatModeScope scope(mode);
        // The comment is coloured under the same format mode that renders it, so the jump comment
        // has to be recognised with or without colour markup. The line's indent remains, which
        // gives the four spaces.
        const std::string comment = CCodeFormatter::GetInstance()->Colorize("// jump", CK_COMMENT);
        Script script;
        script.Add(SK_IF, 1, "if (a)").Add(SK_PLAIN, 2, comment, kJump).Add(SK_END_IF, 3, "// end if", 0);
        EXPECT_EQ(script.Render(0, 1, 4), "if (a) {\r\n    \r\n}\r\n");
    }
    // Any other statement shows its comment.
    Script other;
    other.Plain(1, "// kept");
    EXPECT_EQ(other.Render(), "// kept\r\n");
}

TEST(StatementRenderer, DeepBlocksSaturateTheLevel)
{
    Script script;
    for (uint32_t i = 0; i < 300; ++i) script.Add(SK_BLOCK, i, "block");
    script.Plain(300, "x();");
    for (uint32_t i = 0; i < 300; ++i) script.Add(SK_END_BLOCK, 301 + i, "// end", 0);
    // With an indent width of 1 the number of leading spaces equals the level.
    std::string text = script.Render(0, 1, 1);
    // The line break in front makes the match exact: 300 spaces would not satisfy it.
    EXPECT_NE(text.find("\r\n" + std::string(255, ' ') + "x();\r\n"), std::string::npos);
    // The closing lines step back from 255, so the last 46 sit at level 0.
    EXPECT_TRUE(text.ends_with(std::string(1, ' ') + "}\r\n" + [] {
        std::string tail;
        for (int i = 0; i < 46; ++i) tail += "}\r\n";
        return tail;
    }()));
}

TEST(StatementRenderer, FunctionLiteralBodyPrintsWhereItIsUsed)
{
    Script script;
    script.Plain(0, "before();");
    const int f = script.Literal(10, 20);
    // The end of the body and the statement that uses it share offset 20, so the use must count as
    // outside the body. The text after the marker, here ";", follows the closing brace directly.
    script.Plain(11, "a();").Plain(15, "return 1;").EndFunction(20).Plain(20, "f = " + Placeholder("function ()", f) + ";");
    script.Plain(21, "after();");
    EXPECT_EQ(script.Render(1, 0, 4),
              "before();\r\nf = function ()\r\n{\r\n    a();\r\n    return 1;\r\n};\r\nafter();\r\n");
    EXPECT_EQ(script.Render(1, 1, 2), "before();\r\nf = function () {\r\n  a();\r\n  return 1;\r\n};\r\nafter();\r\n");
}

TEST(StatementRenderer, TwoLiteralsInOneStatement)
{
    Script script;
    const int a = script.Literal(1, 5, "function ()");
    script.Plain(2, "one();").EndFunction(5);
    const int b = script.Literal(6, 9, "function (x)");
    script.Plain(7, "two(x);").EndFunction(9);
    script.Add(SK_IF, 9, "if (c)");
    // The literals stand before the if at level 0 but are used inside it at level 1. Their bodies
    // take the level of the use, so one() is indented by eight spaces.
    script.Plain(10, "o = {a: " + Placeholder("function ()", a) + ", b: " + Placeholder("function (x)", b) + "};");
    script.Add(SK_END_IF, 11, "// end if", 0);
    EXPECT_EQ(script.Render(0, 0, 4), "if (c)\r\n{\r\n"
                                      "    o = {a: function ()\r\n    {\r\n        one();\r\n    }, b: function (x)\r\n"
                                      "    {\r\n        two(x);\r\n    }};\r\n"
                                      "}\r\n");
}

TEST(StatementRenderer, BodyAroundItsOwnUseAndUnknownNumbersPrintEmpty)
{
    Script script;
    // Printing h opens the body of f, which uses f again. The inner use finds that body already
    // being printed and gets empty braces, which ends the recursion. Number 7 was never registered
    // and also gets empty braces.
    const int f = script.Literal(1, 9);
    script.Plain(3, "g = " + Placeholder("function ()", f) + ";").EndFunction(9);
    script.Plain(10, "h = " + Placeholder("function ()", f) + ";");
    script.Plain(11, "k = " + Placeholder("function ()", 7) + ";");
    script.Plain(12, "m = @%@function ()@%@0;");
    EXPECT_EQ(script.Render(1, 1, 4), "h = function () {\r\n"
                                      "    g = function () {\r\n    };\r\n"
                                      "};\r\n"
                                      "k = function () {\r\n};\r\n"
                                      "m = @%@function ()@%@0;\r\n");
}

TEST(StatementRenderer, LiteralsThatUseEachOtherPrintOnce)
{
    Script script;
    const int a = script.Literal(1, 5);
    // Number 1 is written before the second literal exists; the assertion below makes sure that
    // literal really receives it.
    script.Plain(3, "useB = " + Placeholder("function ()", 1) + ";").EndFunction(5);
    const int b = script.Literal(10, 15);
    script.Plain(12, "useA = " + Placeholder("function ()", a) + ";").EndFunction(15);
    ASSERT_EQ(b, 1);
    // Starting from a, the path runs a, b, a. The second visit to a is cut to empty braces, so
    // neither body is repeated.
    script.Plain(20, "start = " + Placeholder("function ()", a) + ";");
    EXPECT_EQ(script.Render(1, 1, 1), "start = function () {\r\n"
                                      " useB = function () {\r\n"
                                      "  useA = function () {\r\n  };\r\n"
                                      " };\r\n"
                                      "};\r\n");
}

// Literal k holds literal k + 1, used `uses` times in one statement.
Script NestedLiterals(int depth, int uses)
{
    Script script;
    // Outer literals end later, so the spans nest. At depth 2 the openings are at 1 and 2, inner()
    // is at 4, and the ends are at 5 and 6.
    const auto end = [depth](int k) { return static_cast<uint32_t>(3 * depth - k); };
    for (int k = 0; k < depth; ++k) script.Literal(static_cast<uint32_t>(k + 1), end(k));
    script.Plain(static_cast<uint32_t>(2 * depth), "inner();");
    // The innermost literal is finished first, which keeps the offsets rising. The use of literal
    // k sits at end(k), one below end(k - 1), and so falls inside the body of literal k - 1.
    for (int k = depth - 1; k >= 0; --k) {
        script.EndFunction(end(k));
        std::string text = "f" + std::to_string(k) + " = [";
        for (int use = 0; use < uses; ++use) text += (use ? ", " : "") + Placeholder("function ()", k);
        script.Plain(end(k), text + "];");
    }
    return script;
}

TEST(StatementRenderer, NestedLiteralsPrintInside)
{
    EXPECT_EQ(NestedLiterals(2, 1).Render(1, 1, 2), "f0 = [function () {\r\n"
                                                     "  f1 = [function () {\r\n"
                                                     "    inner();\r\n"
                                                     "  }];\r\n"
                                                     "}];\r\n");
}

TEST(StatementRenderer, NestingPastTheDepthCapIsCut)
{
    // A cap of 2 still prints the bodies of f0, f1 and f2, at depths 0, 1 and 2. What would stand
    // inside f2 is replaced by the marker, and the open brackets are still closed.
    kvx::ScopedLimit<int> depth(kvx::GetLimits().renderDepth, 2);
    const std::string text = NestedLiterals(4, 1).Render(1, 1, 1);
    EXPECT_EQ(text, std::string("f0 = [function () {\r\n"
                                " f1 = [function () {\r\n"
                                "  f2 = [function () {\r\n"
                                "   ") +
                        kvx::kCutMarker +
                        "\r\n"
                        "  }];\r\n"
                        " }];\r\n"
                        "}];\r\n");
}

TEST(StatementRenderer, TenThousandNestedLiteralsRenderWithinTheCap)
{
    const std::string text = NestedLiterals(10000, 1).Render(1, 1, 1);
    const int depth = kvx::GetLimits().renderDepth.load();
    // Each of the depth + 1 printed literals takes an opening and a closing line, and the cut
    // marker takes one more. A cap of 2 would give 7 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * (depth + 1) + 1);
    EXPECT_NE(text.find(kvx::kCutMarker), std::string::npos);
    EXPECT_EQ(text.find("inner();"), std::string::npos);
}

TEST(StatementRenderer, LiteralsUsedTwiceAtEveryLevelStopAtTheTextBudget)
{
    // Unbounded, 40 levels of two uses each would print 2^40 bodies.
    kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().expressionTextBytes, 100000);
    const std::string text = NestedLiterals(40, 2).Render(1, 1, 1);
    EXPECT_NE(text.find(kvx::kCutMarker), std::string::npos);
    // The budget is no exact limit on the final size, so the check leaves a wide margin above the
    // 100000 bytes.
    EXPECT_LT(text.size(), 2000000u);
    EXPECT_TRUE(text.starts_with("f0 = [function () {\r\n f1 = [function () {\r\n"));
}

TEST(StatementRenderer, WriteStatementAlone)
{
    Script script;
    const int f = script.Literal(1, 4);
    script.Plain(2, "x();").EndFunction(4);
    CSWFStatement use(SK_PLAIN, kPush, 9, "v = " + Placeholder("function ()", f) + ";", 0);
    CSWFActionSegment segment(nullptr, 0, 6, ASK_FRAME, 0, nullptr, 0, 0, 1);
    segment.SetLayoutOptions(1, 0, 3);
    // WriteStatement does not indent its first line, so the caller does it. The level passed next
    // applies to the following lines: three spaces for the braces and six for the body.
    segment.AppendIndent(1);
    segment.WriteStatement(script.Decompiler(), 1, use);
    EXPECT_EQ(segment.GetText(), "   v = function ()\r\n   {\r\n      x();\r\n   };\r\n");
}

TEST(StatementRenderer, ParseFunctionMarker)
{
    const std::string text = "a " + Placeholder("function ()", 12) + " b " + Placeholder("function (x)", 3) + ";";
    // The second argument picks the marker by its position in the text, from 0; past the last one
    // the result is -1.
    EXPECT_EQ(CSWFActionSegment::ParseFunctionMarker(text, 0), 12);
    EXPECT_EQ(CSWFActionSegment::ParseFunctionMarker(text, 1), 3);
    EXPECT_EQ(CSWFActionSegment::ParseFunctionMarker(text, 2), -1);
    EXPECT_EQ(CSWFActionSegment::ParseFunctionMarker("no marker", 0), -1);
    EXPECT_EQ(CSWFActionSegment::ParseFunctionMarker("@%@f@%@5", 0), -1);
    // The number reads as atoi reads it.
    EXPECT_EQ(CSWFActionSegment::ParseFunctionMarker("@%@f@%@ 7x@%@", 0), 7);
    // A marker without digits still counts as a marker and yields 0, not -1.
    EXPECT_EQ(CSWFActionSegment::ParseFunctionMarker("@%@f@%@x@%@", 0), 0);
    EXPECT_EQ(CSWFActionSegment::ParseFunctionMarker("@%@f@%@99999999999@%@", 0), INT_MAX);
}

} // namespace

} // namespace kvx
