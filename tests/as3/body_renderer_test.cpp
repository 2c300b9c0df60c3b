#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/as3_decompiler.h"
#include "as3/source_writer.h"
#include "script/function_placeholder.h"
#include "class_writer_helpers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kvx {

namespace {

using test::AbcAsm;
using test::MethodWithBody;
using test::ReadBlock;

struct Line {
    StatementKind kind;
    // For a plain statement this is the opcode, and it decides the ending: 0x61 (set property) and
    // 0x4F (call) get a ";", 0x09 (label) and 0x1B (switch case) do not, and a statement with 0 is
    // not printed.
    uint16_t code;
    std::string text;
};

// Renders hand-made statements as a body starting at level 1.
class Body {
public:
    Body()
    {
        AbcAsm abc;
        // The index of a method with an empty body, which a function marker can name to have that
        // body written in place.
        closure_ = MethodWithBody(abc, {}, {});
        file_ = ReadBlock(abc);
        writer_ = std::make_unique<AS3SourceWriter>(*file_);
    }

    uint32_t closure() const { return closure_; }

    std::string Render(const std::vector<Line>& lines, uint8_t endComments = 1, int braceOnSameLine = 0)
    {
        CAS3Decompiler decompiler(writer_.get(), nullptr, {});
        for (const Line& line : lines) decompiler.AddStatement(line.kind, line.code, 0, line.text, 0);
        // Set on every call because the writer outlives it: a test that renders with end comments
        // and then without them uses the same writer.
        writer_->SetLayoutOptions(endComments, braceOnSameLine, 4);
        std::ostringstream out;
        writer_->WriteDecompiledBody(out, decompiler, 1);
        return out.str();
    }

private:
    uint32_t closure_ = 0;
    // Declared before the writer built on it, so it is destroyed after it.
    std::unique_ptr<AS3AbcFile> file_;
    std::unique_ptr<AS3SourceWriter> writer_;
};

// Every kind of statement, as compiled code gives them; the texts are built
// in the mode in force, as the handlers build them.
std::vector<Line> EveryKind()
{
    return {
        {SK_PLAIN, 0x61, "a = 1"},
        {SK_PLAIN, 0x09, "label"},
        {SK_PLAIN, 0, "dropped by a pass"},
        {SK_IF, 2, kvx::Keyword("if") + " (a)"},
        {SK_PLAIN, 0x4F, "f()"},
        {SK_ELSE, 2, kvx::Keyword("else")},
        {SK_PLAIN, 0x10, kvx::Comment("// Jump to 20")},
        {SK_END_IF, 2, kvx::Comment("// end if")},
        {SK_DO, 2, kvx::Keyword("do")},
        {SK_BREAK, 2, kvx::Keyword("break")},
        {SK_END_DO, 2, kvx::Keyword("while") + " (b)"},
        {SK_SWITCH, 2, kvx::Keyword("switch") + " (c)"},
        {SK_PLAIN, 0x1B, kvx::Keyword("case") + " 1:"},
        {SK_END_SWITCH, 2, kvx::Comment("// end switch")},
        {SK_HIDDEN, 2, "hidden"},
        {SK_FUNCTION_LITERAL, 2, "literal"},
    };
}

TEST(As3BodyRenderer, EveryKindOfStatement)
{
    Body body;
    EXPECT_EQ(body.Render({}), "");
    const std::string expected = "    a = 1;\r\n"
                                 "    label\r\n"
                                 "    if (a)\r\n    {\r\n"
                                 "        f();\r\n"
                                 "    }\r\n    else\r\n    {\r\n"
                                 "        \r\n"  // a statement made only of a comment
                                 "    }// end if\r\n"
                                 "    do\r\n    {\r\n"
                                 "        break\r\n"
                                 "    }while (b)\r\n"  // whatever the end-comment option
                                 "    switch (c)\r\n    {\r\n"
                                 "        case 1:\r\n"
                                 "    }// end switch\r\n";
    EXPECT_EQ(body.Render(EveryKind()), expected);

    // Only the comment's own characters go; the "\r\n" after the brace stays. The "while (b)" is
    // kept, as it is part of the loop and not an end comment.
    std::string withoutComments = expected;
    for (const std::string comment : {"// end if", "// end switch"})
        withoutComments.erase(withoutComments.find(comment), comment.size());
    EXPECT_EQ(body.Render(EveryKind(), 0), withoutComments);
}

TEST(As3BodyRenderer, BraceOnTheSameLine)
{
    Body body;
    // The option moves only the opening brace, which follows the header with no space; closing
    // braces keep their own line.
    EXPECT_EQ(body.Render({{SK_IF, 2, "if (a)"}, {SK_ELSE, 2, "else"}, {SK_END_IF, 2, "// end if"}}, 1, 1),
              "    if (a){\r\n    }\r\n    else{\r\n    }// end if\r\n");
}

TEST(As3BodyRenderer, HtmlShowsWhatPlainShows)
{
    Body body;
    // Rendered before the mode changes, since EveryKind builds its keywords and comments in the
    // mode in force. The second call below builds them anew as HTML, and without the colour spans
    // both texts must match.
    std::string plain = body.Render(EveryKind());
    const kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    EXPECT_EQ(CCodeFormatter::GetInstance()->StripColorSpans(body.Render(EveryKind())), plain);
}

TEST(As3BodyRenderer, NestedFunctionsAreWrittenWhereTheirPlaceholdersStand)
{
    Body body;
    // The first marker names the method in the block, so its header is followed by a braced body.
    // No method has index 999, so that marker leaves just its header text.
    const std::string text =
        "f(" + MakeFunctionMarker("function ()", body.closure()) + ", " + MakeFunctionMarker("function ()", 999) + ")";
    // The text after a function goes on at the indent of the body's start.
    EXPECT_EQ(body.Render({{SK_PLAIN, 0x4F, text}}),
              "    f(function ()\r\n    {\r\n    }// end function\r\n    , function ()    );\r\n");
    // The line break after the closing brace goes away with the end comment, so the rest of the
    // call follows on the same line, still after an indent.
    EXPECT_EQ(body.Render({{SK_PLAIN, 0x4F, text}}, 0),
              "    f(function ()\r\n    {\r\n    }    , function ()    );\r\n");
}

} // namespace

} // namespace kvx
