/*
 * Checks how script text is turned into either plain text or a coloured HTML page, and that text
 * from a movie can never become markup in that page. The formatter is one shared instance holding
 * a default mode, and a scope object can override that mode for its own thread. The fixture
 * therefore releases the instance around each test, so that no mode carries over. One sample line,
 * built from operands, is rendered under different modes and compared with fixed text, with what
 * an HTML parser reads back, and across two threads.
 */
#include "operand_builders.h"

#include "script/code_formatter.h"

#include "support/fixtures.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kvx {

namespace {

using test::Binary;
using test::Name;
using test::StringLiteral;

// The three opening tags differ, but all are closed by the same </span>, so a closing tag alone
// does not tell which colour it ends.
const char* const kBlue = "<span class=\"blue\">";
const char* const kGrey = "<span class=\"grey\">";
const char* const kBrown = "<span class=\"brown\">";

class CodeFormatter : public ::testing::Test {
protected:
    void SetUp() override { CCodeFormatter::ReleaseInstance(); }
    void TearDown() override { CCodeFormatter::ReleaseInstance(); }
    // The instance is fetched on every call, because a reference kept across ReleaseInstance would
    // refer to a released object.
    CCodeFormatter& Formatter() { return *CCodeFormatter::GetInstance(); }
};

// One line with a keyword, names, a string literal and a comment, all carrying movie markup.
std::string RenderSample()
{
    // No mode is passed in: the sample follows whichever mode is in force on the calling thread,
    // so one function serves the plain, HTML and threaded tests.
    const CCodeFormatter* f = CCodeFormatter::GetInstance();
    auto literal = StringLiteral("<script>alert(1)</script>");
    // Colour is added to text that is already escaped. In the other order the span tags themselves
    // would be escaped and shown as text.
    literal->text = f->Colorize(literal->text, CK_STRING);
    auto condition = CSWFOperand::Simplify(CSWFOperand::Negate(
        Binary(OP_LOGICAL_AND, Binary(OP_LESS, Name("i"), Name("n<2>")), Binary(OP_EQUAL, Name("a&b"), std::move(literal)))));
    const std::string line = f->Colorize("if", CK_KEYWORD) + " (" + condition->text + ") " +
                             f->Colorize("// " + f->EscapeHtml("end <b>"), CK_COMMENT) + "\r\n";
    return f->WrapHtmlPage(line);
}

// This is both the plain mode output and the text a reader of the HTML page should see, which ties
// the two modes together.
const char* const kPlainSample = "if (!(i < n<2> && a&b == \"<script>alert(1)</script>\")) // end <b>\r\n";

// The class names must match those in the span constants. The newline after <pre> counts as page
// text when the parser reads the element back.
const char* const kPageHead = "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
                              "<style type=\"text/css\">\n"
                              ".blue{color:rgb(0,0,255);}\n"
                              ".grey{color:rgb(128,128,128);}\n"
                              ".brown{color:rgb(0,128,128);}\n"
                              "</style>\n</head>\n<body>\n<pre>\n";
const char* const kPageTail = "</pre>\n</body>\n</html>\n";

TEST_F(CodeFormatter, PlainModeReturnsEveryInputUnchanged)
{
    // The inputs include ready-made entities and a colour span: in plain mode these are ordinary
    // characters, neither escaped nor removed.
    const std::string inputs[] = {"", "var", "<a href=\"x\">&amp;</a>", std::string(kBlue) + "if</span>"};
    for (const std::string& in : inputs) {
        EXPECT_EQ(Formatter().Colorize(in, CK_KEYWORD), in);
        EXPECT_EQ(Formatter().EscapeHtml(in), in);
        EXPECT_EQ(Formatter().EscapeAngles(in), in);
        EXPECT_EQ(Formatter().StripColorSpans(in), in);
        EXPECT_EQ(Formatter().WrapHtmlPage(in), in);
    }
    EXPECT_EQ(RenderSample(), kPlainSample);
    // Without HTML mode the span is part of the shown text, which therefore starts with "<span"
    // and not with "if".
    EXPECT_FALSE(Formatter().ShownTextStartsWith(std::string(kBlue) + "if</span>", "if"));
}

TEST_F(CodeFormatter, ColorizeUsesTheClassOfTheKind)
{
    Formatter().SetHtmlMode(1);
    // Kinds 7 and -1 are not among the named ones and fall back to the keyword's blue.
    const std::pair<int, std::string> cases[] = {
        {CK_KEYWORD, std::string(kBlue) + "var</span>"}, {CK_COMMENT, std::string(kGrey) + "var</span>"},
        {CK_STRING, std::string(kBrown) + "var</span>"}, {7, std::string(kBlue) + "var</span>"},
        {-1, std::string(kBlue) + "var</span>"},
    };
    for (const auto& [kind, expected] : cases) EXPECT_EQ(Formatter().Colorize("var", kind), expected) << kind;
    // Empty text gets no span at all, so no empty tag pair ends up in the page.
    EXPECT_EQ(Formatter().Colorize("", CK_COMMENT), "");
}

// Every text from a movie is escaped, not only one that starts with an anchor.
TEST_F(CodeFormatter, EscapeHtmlEscapesEveryMarkupCharacter)
{
    Formatter().SetHtmlMode(1);
    // Double quotes stay as they are. An ampersand is escaped even where it already begins an
    // entity, so "&amp;" becomes "&amp;amp;" and the reader sees the movie's exact characters.
    const std::pair<std::string, std::string> cases[] = {
        {"<a href=\"u\">x</a>", "&lt;a href=\"u\"&gt;x&lt;/a&gt;"},
        {"<  a  href=\"u\">", "&lt;  a  href=\"u\"&gt;"},
        {"<b>bold</b><a href=\"u\">", "&lt;b&gt;bold&lt;/b&gt;&lt;a href=\"u\"&gt;"},
        {"<a hre>", "&lt;a hre&gt;"},
        {"a && b &amp;", "a &amp;&amp; b &amp;amp;"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [in, expected] : cases) {
        EXPECT_EQ(Formatter().EscapeHtml(in), expected) << in;
        EXPECT_EQ(Formatter().EscapeAngles(in), expected) << in;
    }
}

TEST_F(CodeFormatter, StripColorSpansRemovesOnePairPerClosingTag)
{
    Formatter().SetHtmlMode(1);
    const std::string b = kBlue, g = kGrey, r = kBrown, e = "</span>";
    // An opener without a closer stays, and so does a closer without an opener. In the fourth case
    // the single closer is used up by the blue opener, although the grey one comes first in the
    // text. Entities are not decoded.
    const std::pair<std::string, std::string> cases[] = {
        {b + "if" + e + " (" + g + "// x" + e + b + "else" + e, "if (// xelse"},
        {b + "if (x)", b + "if (x)"},
        {"x" + e, "x" + e},
        // Blue openers go first, so a grey one is left when closers run out.
        {g + "a" + e + b + "b", g + "ab"},
        {r + "\"s\"" + e + g + "c" + e, "\"s\"c"},
        {"&lt;" + b + "x" + e, "&lt;x"},
    };
    for (const auto& [in, expected] : cases) {
        EXPECT_EQ(Formatter().StripColorSpans(in), expected) << in;
        // The prefix check sees the same text, for every length of prefix and one character more.
        for (size_t length = 0; length <= expected.size(); ++length) {
            EXPECT_TRUE(Formatter().ShownTextStartsWith(in, expected.substr(0, length))) << in << " " << length;
            // No expected text contains the character \x01, so adding it must break every match.
            // At full length it also checks a prefix longer than the text.
            EXPECT_FALSE(Formatter().ShownTextStartsWith(in, expected.substr(0, length) + "\x01")) << in;
        }
    }
}

TEST_F(CodeFormatter, EmptyPageIsTheFullSkeleton)
{
    // SetHtmlMode returns whether HTML mode is now on.
    EXPECT_TRUE(Formatter().SetHtmlMode(1));
    EXPECT_EQ(Formatter().WrapHtmlPage(""), std::string(kPageHead) + kPageTail);
    EXPECT_EQ(Formatter().WrapHtmlPage("x\r\n"), std::string(kPageHead) + "x\r\n" + kPageTail);
}

TEST_F(CodeFormatter, HtmlModeOnlyForOneAndFreshInstanceIsPlain)
{
    EXPECT_FALSE(Formatter().IsHtmlMode());
    EXPECT_TRUE(Formatter().SetHtmlMode(1));
    // Only the value 1 turns HTML on; 2 does not leave the earlier mode in place but switches back
    // to plain.
    EXPECT_FALSE(Formatter().SetHtmlMode(2));
    EXPECT_FALSE(Formatter().IsHtmlMode());
    Formatter().SetHtmlMode(1);
    CCodeFormatter::ReleaseInstance();
    // The second release finds no instance and must do no harm. The next access creates a new one
    // in plain mode.
    CCodeFormatter::ReleaseInstance();
    EXPECT_FALSE(Formatter().IsHtmlMode());
}

TEST_F(CodeFormatter, ScopeOverridesTheDefaultOnItsThreadAndNests)
{
    Formatter().SetHtmlMode(1);
    {
        kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
        EXPECT_FALSE(Formatter().IsHtmlMode());
        {
            kvx::FormatModeScope html(kvx::FormatMode::kHtml);
            // This changes only the default, which the scope hides, so the mode seen here stays
            // HTML.
            Formatter().SetHtmlMode(0);
            EXPECT_TRUE(Formatter().IsHtmlMode());
        }
        // The end of the inner scope brings back the outer scope's plain mode, not the default.
        EXPECT_FALSE(Formatter().IsHtmlMode());
        Formatter().SetHtmlMode(1);
        EXPECT_FALSE(Formatter().IsHtmlMode());
    }
    // With both scopes gone the default shows again: the 1 set inside the outer scope, not the 0
    // set before it.
    EXPECT_TRUE(Formatter().IsHtmlMode());
}

TEST_F(CodeFormatter, MovieMarkupReachesThePageAsText)
{
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    const std::string page = RenderSample();
    const std::string line = std::string(kBlue) + "if</span> (!(i &lt; n&lt;2&gt; &amp;&amp; a&amp;b == " + kBrown +
                             "\"&lt;script&gt;alert(1)&lt;/script&gt;\"</span>)) " + kGrey + "// end &lt;b&gt;</span>\r\n";
    EXPECT_EQ(page, kPageHead + line + kPageTail);

    const std::filesystem::path xmllint = "/usr/bin/xmllint";
    // The parser is required: without it the test fails instead of skipping its strongest checks.
    ASSERT_TRUE(std::filesystem::exists(xmllint)) << "xmllint is missing: run scripts/setup";
    test::ScratchDir dir;
    const std::filesystem::path file = dir / "page.html";
    std::ofstream(file, std::ios::binary) << page;

    const test::CommandResult check = test::RunCommand(xmllint, {"--html", "--noout", file.string()});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.err, "");
    // A count of 0 shows that the movie's "<script>" was read as text and created no element.
    EXPECT_EQ(test::RunCommand(xmllint, {"--html", "--xpath", "count(//script)", file.string()}).out, "0\n");
    // What a browser shows is exactly the plain text.
    EXPECT_EQ(test::RunCommand(xmllint, {"--html", "--xpath", "string(//pre)", file.string()}).out,
              std::string("\n") + kPlainSample + "\n");
}

// A batch worker renders HTML while the user interface renders plain text and
// flips the process default: neither sees the other's mode.
TEST_F(CodeFormatter, ThreadsRenderingInDifferentModesNeverMix)
{
    // The mode's numeric value is the index here, so plain must be 0 and HTML 1. Both texts are
    // rendered before any thread starts, as undisturbed references.
    std::string expected[2];
    for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
        kvx::FormatModeScope scope(mode);
        expected[static_cast<int>(mode)] = RenderSample();
    }
    ASSERT_EQ(expected[0], kPlainSample);

    std::atomic<int> mismatches{0};
    std::atomic<int> finished{0};
    auto render = [&](kvx::FormatMode mode) {
        // The scope is created inside the thread's own function because it affects only the thread
        // that creates it.
        kvx::FormatModeScope scope(mode);
        for (int i = 0; i < 10'000; ++i)
            if (RenderSample() != expected[static_cast<int>(mode)]) ++mismatches;
        // Raised only after the last comparison, so the main thread keeps flipping the default for
        // as long as either thread is still rendering.
        ++finished;
    };
    std::thread worker(render, kvx::FormatMode::kHtml);
    std::thread ui(render, kvx::FormatMode::kPlain);
    // The main thread has no scope and changes the shared default between 0 and 1. A renderer that
    // read the default instead of its scope would produce the wrong text and be counted.
    for (int flip = 0; finished.load() < 2; ++flip) Formatter().SetHtmlMode(flip % 2);
    worker.join();
    ui.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace

} // namespace kvx
