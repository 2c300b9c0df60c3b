#include "as2/action_decompiler.h"
#include "as2/action_segment.h"
#include "as2/action_table.h"
#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "util/limits.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <set>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using V = test::PushValue;
using Strings = std::vector<std::string>;

// The segment is given a pointer and a size, so the bytes must stay alive until RenderText
// returns; the reference parameter sees to that, even for a temporary argument.
std::string Listing(const std::vector<uint8_t>& code, RenderMode mode = RM_PCODE, int version = 6)
{
    CSWFActionSegment segment(code.data(), static_cast<uint32_t>(code.size()), static_cast<uint8_t>(version),
                              ASK_FRAME, 0, nullptr, 0, 0, 1);
    return segment.RenderText(mode);
}

// Cuts at CRLF and leaves the line ends out. Text after the last CRLF is reported as a failure but
// not returned, so a missing final line end cannot pass as one more line. Empty text gives an
// empty list.
Strings Lines(const std::string& text)
{
    Strings lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

TEST(PcodeListing, ActionsWithOperandTextsComeFromTheActionTable)
{
    std::set<int> withOperands;
    const auto& printers = As2ListingTable();
    // A null table entry means the action has no operand printer. Scanning the whole byte range
    // makes a printer gained or lost for any code show up as a difference between the sets.
    for (int code = 0; code < 256; ++code)
        if (printers[code]) withOperands.insert(code);
    EXPECT_EQ(withOperands, (std::set<int>{0x81, 0x83, 0x87, 0x88, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x94, 0x96, 0x99,
                                           0x9A, 0x9B, 0x9D, 0x9F}));
}

TEST(PcodeListing, EmptyBlockListsNothing) { EXPECT_EQ(Listing({}), ""); }

TEST(PcodeListing, BranchTargetsBecomeLineLabels)
{
    ActionAsm code;
    code.Push({V::Str("a"), V::Int(1)}).If("stop").Op(kPlay).Label("stop").Op(kStop).Jump("play").Label("play").Op(kEnd);
    EXPECT_EQ(Lines(Listing(code.Bytes())), (Strings{
                                                "\t_push \"a\" 1",
                                                "\t_if true goto #4",
                                                "\t_play",
                                                "#4\t_stop",
                                                "\t_jump to #6",
                                                "#6\t_end",
                                            }));
}

TEST(PcodeListing, BackwardJumpsAndJumpsToTheStart)
{
    ActionAsm code;
    code.Label("top").Op(kPlay).Label("loop").Op(kStop).Jump("loop").Jump("top").Op(kEnd);
    // A jump to offset 0 names its label like any other.
    EXPECT_EQ(Lines(Listing(code.Bytes())), (Strings{"#1\t_play", "#2\t_stop", "\t_jump to #2", "\t_jump to #1", "\t_end"}));
}

TEST(PcodeListing, IfPastTheEndLabelsTheLastByte)
{
    ActionAsm code;
    code.Begin(0x9D).U16(100).End().Op(kStop).Op(kEnd);
    EXPECT_EQ(Lines(Listing(code.Bytes())), (Strings{"\t_if true goto #3", "\t_stop", "#3\t_end"}));
    // A target that starts no action prints the first line's number.
    ActionAsm inside;
    // The target is 5 + 2 = 7, one byte into the Push that starts at 6. Play stands between the
    // branch and that Push, so the Push is still decoded whole and prints its 5.
    inside.Begin(0x9D).U16(2).End().Op(kPlay).Push({V::Int(5)}).Op(kEnd);
    EXPECT_EQ(Lines(Listing(inside.Bytes())), (Strings{"\t_if true goto #1", "\t_play", "\t_push 5", "\t_end"}));
}

TEST(PcodeListing, WaitForFrameSkipCounts)
{
    ActionAsm none;
    // The stored frame counts from 0 and prints counted from 1, so 4 becomes 5. A skip count of 0
    // targets the action right after the wait.
    none.Begin(0x8A).U16(4).U8(0).End().Op(kPlay).Op(kStop).Op(kEnd);
    EXPECT_EQ(Lines(Listing(none.Bytes())), (Strings{"\t_waitForFrame 5 else goto #2", "#2\t_play", "\t_stop", "\t_end"}));

    ActionAsm two;
    two.Push({V::Int(1)}).Begin(0x8D).U8(2).End().Op(kPlay).Op(kStop).Op(kPop).Op(kEnd);
    EXPECT_EQ(Lines(Listing(two.Bytes())),
              (Strings{"\t_push 1", "\t_waitForFrame2 else goto #5", "\t_play", "\t_stop", "#5\t_pop", "\t_end"}));

    ActionAsm past;
    // Frame 0xFFFF plus one wraps to 0 in 16 bits. Three actions are to be skipped but one
    // follows, so no target exists and the text ends after "goto ".
    past.Begin(0x8A).U16(0xFFFF).U8(3).End().Op(kPlay);
    EXPECT_EQ(Lines(Listing(past.Bytes())), (Strings{"\t_waitForFrame 0 else goto ", "\t_play"}));
}

TEST(PcodeListing, PushValues)
{
    ActionAsm code;
    code.ConstantPool({"x", "y\"z", "w"})
        .Push({V::Str("s\n"), V::Float(0.1f), V::Null(), V::Undefined(), V::Register(3), V::Bool(false),
               V::Bool(true), V::Double(1234567.0), V::Int(-1), V::Int(42), V::Constant(1), V::Constant(2, true),
               V::Constant(5), V::Type(12)});
    EXPECT_EQ(Lines(Listing(code.Bytes())),
              (Strings{"\t_constantPool \"x\" \"y\\\"z\" \"w\"",
                       "\t_push \"s\\n\" 0.1 NULL undefined register3 false true 1234567 4294967295 42 \"y\\\"z\" "
                       "\"w\" NULL"}));
}

TEST(PcodeListingNumbers, ReadBackToThePushedValue)
{
    ActionAsm code;
    // The float prints as 0.1, the shortest text at its own precision, not as the longer decimal
    // it has once widened to double. Negative zero keeps its sign, and DoubleBits takes the high
    // word first, which makes the last value a quiet NaN.
    code.Push({V::Double(1.5e-7), V::Double(0.123456789), V::Double(1e21), V::Double(0.73), V::Double(-0.0),
               V::Float(0.1f), V::DoubleBits(0x7FF80000, 0)});
    EXPECT_EQ(Listing(code.Bytes()), "\t_push 1.5e-7 0.123456789 1e+21 0.73 -0 0.1 nan\r\n");
}

TEST(PcodeListingNumbers, SameUnderEveryLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The string setlocale returns may be overwritten by the next setlocale call, so it is copied
    // before the locale changes.
    const std::string saved = previous ? previous : "C";
    // Only where the German locale is installed; the ctest run under it covers the rest.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    ActionAsm code;
    // German writes a comma as the decimal sign and groups thousands with points, so 2.5 would
    // show a wrong separator and 1000000 an unwanted grouping.
    code.Push({V::Float(2.5f), V::Double(-0.125), V::Int(1000000)});
    const std::string listing = Listing(code.Bytes());
    // The old locale is back before the expectation runs, so a failure leaves nothing changed for
    // later tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(listing, "\t_push 2.5 -0.125 1000000\r\n");
}

TEST(PcodeListing, OperandsOfEveryKindOfAction)
{
    ActionAsm code;
    code.Begin(0x81).U16(9).End();
    code.Begin(0x83).Str("http://a/").Str("_blank").End();
    code.Begin(0x87).U8(2).End();
    code.Begin(0x8B).Str("/clip").End();
    code.Begin(0x8C).Str("intro").End();
    code.Begin(0x9A).U8(0x40).End();
    code.Begin(0x9F).U8(3).U16(7).End();
    code.Begin(0x9F).U8(2).U16(5).End();
    code.Begin(0x9B).Str("f").U16(2).Str("a").Str("b").ToLabel("afterF").End().Op(kStop).Label("afterF");
    // DefineFunction2 adds a register count, 16 flag bits and a register number before each
    // parameter name; that number prints as <reg1>.
    code.Begin(0x8E).Str("g").U16(1).U8(4).U16(0x2A).U8(1).Str("p").ToLabel("afterG").End().Op(kStop).Label("afterG");
    code.Begin(0x94).ToLabel("afterWith").End().Op(kStop).Label("afterWith");
    // Each Span gives the size of one block, here a single one-byte action, hence [1, 1, 1]. The
    // catch and finally starts get labels (#17, #18) although no printed target names them; the
    // try start gets none.
    code.Begin(0x8F).U8(0).Span("tryStart", "catchStart").Span("catchStart", "finallyStart")
        .Span("finallyStart", "end").Str("e").End().Label("tryStart").Op(kStop).Label("catchStart").Op(kPlay)
        .Label("finallyStart").Op(kPop).Label("end");
    code.Begin(0x8F).U8(4).U16(0).U16(0).U16(0).U8(1).End();
    code.Op(kEnd);
    EXPECT_EQ(Lines(Listing(code.Bytes())),
              (Strings{
                  "\t_gotoFrame 10",
                  "\t_getURL 'http://a/' '_blank'",
                  "\t_storeRegister 2",
                  "\t_setTarget '/clip'",
                  "\t_gotoLabel 'intro'",
                  "\t_getURL2 flag 64",
                  "\t_gotoFrame2 flag is: 3 _scene offset is:7",
                  "\t_gotoFrame2 flag is: 2 _scene offset is:5",
                  "\t_defineFunction 'f' [2 params](<a><b>) //end offset is: #11",
                  "\t_stop",
                  "#11\t_defineFunction2 'g' [1 params](<reg1>p) //regCount[0x04], flag[0x2a], end offset is: #13",
                  "\t_stop",
                  "#13\t_with end offset is #15",
                  "\t_stop",
                  "#15\t_try (flag[0x0], block size[1, 1, 1], catch var[e]) end offset is: #19",
                  "\t_stop",
                  "#17\t_play",
                  "#18\t_pop",
                  "#19\t_try (flag[0x4], block size[0, 0, 0], catch reg index[1]) end offset is: #20",
                  "#20\t_end",
              }));
}

TEST(PcodeListing, UnknownAndTruncatedActions)
{
    // An unknown code keeps its name and its length; a record cut off by
    // the end of the block shows no operands.
    const std::vector<uint8_t> code = {0x02, 0xC0, 0x01, 0x00, 0xAA, 0x96, 0x09};
    EXPECT_EQ(Lines(Listing(code)), (Strings{"\t_unknown", "\t_unknown", "\t_push"}));
    EXPECT_EQ(Lines(Listing(code, RM_PCODE_BYTES)),
              (Strings{"\t//02 ", "\t_unknown", "\t//c0 01 00 aa ", "\t_unknown", "\t//96 09 ", "\t_push"}));
}

TEST(PcodeListing, StringsEndWithTheirAction)
{
    // The URL's NUL is missing: the string stops at the payload's end
    // instead of running on through the Stop after it.
    const std::vector<uint8_t> code = {0x83, 0x02, 0x00, 'a', 'b', kStop, kEnd};
    EXPECT_EQ(Lines(Listing(code)), (Strings{"\t_getURL 'ab' ''", "\t_stop", "\t_end"}));
    // A constant pool's count beyond its strings lists the strings there are.
    const std::vector<uint8_t> pool = {0x88, 0x04, 0x00, 0xFF, 0xFF, 'q', 0x00, kEnd};
    EXPECT_EQ(Lines(Listing(pool)), (Strings{"\t_constantPool \"q\"", "\t_end"}));
}

TEST(PcodeListing, BranchIntoTheNextActionSkipsItsOperands)
{
    // If jumps one byte into the Push: the Push is listed without operands
    // and the listing goes on at the branch target.
    ActionAsm code;
    // The first Push takes 8 bytes and the If 5, so the raw Push starts at 13 and the target is
    // 14, its length byte 0x03. That byte is then read as an action code of its own.
    code.Push({V::Int(1)}).Begin(0x9D).U16(1).End().Raw({0x96, 0x03, 0x00, 0x07, 0x00, 0x00}).Op(kEnd);
    const Strings lines = Lines(Listing(code.Bytes()));
    // The operand bytes after the target are decoded as actions too; their lines are not pinned,
    // but the count must cover the indexes used below.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "\t_if true goto #4");
    EXPECT_EQ(lines[2], "\t_push");
    EXPECT_EQ(lines[3], "#4\t_unknown");
}

TEST(PcodeListing, RawBytesWrapPast1024Characters)
{
    ActionAsm code;
    code.Begin(0x96);
    // Type 3, undefined, has no data bytes, so the record is 3 + 597 = 600 bytes long, and 597 is
    // 0x255, seen as 55 02 in the header.
    for (int i = 0; i < 597; ++i) code.U8(3);
    code.End();
    const Strings lines = Lines(Listing(code.Bytes(), RM_PCODE_BYTES));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("\t//96 55 02 03 03 "));
    // The line is a tab, two slashes and three characters per byte. With 340 bytes the slashes and
    // digits come to 1022 characters, with 341 to 1025, the first length past 1024; the other 259
    // bytes go to the second line.
    EXPECT_EQ(lines[0].size(), 1 + 2 + 3 * 341u);
    EXPECT_TRUE(lines[1].starts_with("\t//03 03 "));
    EXPECT_EQ(lines[1].size(), 1 + 2 + 3 * (600 - 341u));
    EXPECT_EQ(lines[2], "\t_push" + [] {
        std::string values;
        for (int i = 0; i < 597; ++i) values += " undefined";
        return values;
    }());
}

TEST(PcodeListing, LongConstantPoolsContinueOnIndentedLines)
{
    std::vector<std::string> strings;
    for (int i = 0; i < 300; ++i) strings.push_back("name" + std::to_string(1000 + i));
    ActionAsm code;
    code.Begin(0x88).U16(static_cast<uint16_t>(strings.size()));
    for (const std::string& s : strings) code.Str(s);
    code.End();
    const Strings lines = Lines(Listing(code.Bytes()));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("\t_constantPool \"name1000\""));
    std::string joined = lines[0];
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with("\t               \"")) << lines[i];
        // A continuation line starts with a tab and 15 spaces. Dropping 15 characters leaves one
        // space before the quote, so the joined text equals an unwrapped list.
        joined += lines[i].substr(15);
    }
    std::string expected = "\t_constantPool";
    for (const std::string& s : strings) expected += " \"" + s + "\"";
    EXPECT_EQ(joined, expected);
}

TEST(PcodeListing, HtmlModeEscapesTheText)
{
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    ActionAsm code;
    // The angle brackets around reg1 come from the listing itself and are escaped like the movie's
    // text. The function has no body and nothing follows it, so no line starts at its end offset
    // and #1 is printed.
    code.Push({V::Str("<b>&")}).Begin(0x8E).Str("").U16(1).U8(2).U16(0).U8(1).Str("x").U16(0).End();
    EXPECT_EQ(Lines(Listing(code.Bytes())),
              (Strings{"\t_push \"&lt;b&gt;&amp;\"",
                       "\t_defineFunction2 '' [1 params](&lt;reg1&gt;x) //regCount[0x02], flag[0x0], end offset is: #1"}));
}

TEST(PcodeListing, RepeatedPoolStringsStopAtTheTextBudget)
{
    kvx::ScopedLimit<uint64_t> perByte(kvx::GetLimits().expressionTextPerCodeByte, 1);
    kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().expressionTextBytes, 10000);
    ActionAsm code;
    code.ConstantPool({std::string(1000, 'x')}).Begin(0x96);
    // Each pair is a one-byte constant index, always 0. Thirty copies of a 1000-character string
    // would take over 30,000 characters, so the bound of 15000 below holds only if the repeats are
    // cut.
    for (int i = 0; i < 30; ++i) code.U8(8).U8(0);
    code.End();
    const std::string listing = Listing(code.Bytes());
    EXPECT_NE(listing.find(kvx::kCutMarker), std::string::npos);
    EXPECT_LT(listing.size(), 15000u);
}

TEST(PcodeListing, DecompilerKeepsTheLinesAndTheirTargets)
{
    ActionAsm code;
    code.If("end").Op(kStop).Label("end").Op(kEnd);
    const std::vector<uint8_t> bytes = code.Bytes();
    CSWFActionDecompiler decompiler(bytes.data(), static_cast<uint32_t>(bytes.size()), 6);
    decompiler.WriteListingAll();
    ASSERT_EQ(decompiler.GetListing().size(), 3u);
    const CSWFStatement& branch = *decompiler.GetListing().front();
    EXPECT_EQ(branch.kind, SK_HIDDEN);
    EXPECT_EQ(branch.code, 0x9D);
    EXPECT_EQ(branch.target, 6u);
    EXPECT_EQ(branch.text, "//9d 02 00 01 00 \r\n\t_if true goto ");
    EXPECT_EQ(decompiler.GetListingLabels().at(6), 3);
    // The listing has its own container; writing it adds nothing to the source statements.
    EXPECT_TRUE(decompiler.GetStatements().empty());
}

} // namespace

} // namespace kvx
