#include "script/code_formatter.h"
#include "as3_decompile_helpers.h"
#include "class_writer_helpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcCode;
using test::MethodWithBody;
using test::ReadBlock;
namespace op = test::op;

// The listing of a method's body; the method is the one being listed.
class Listing {
public:
    // Does all the work, so that Lines and Text only read the result. The method is added to abc
    // before the block is read, so abc is changed by making a Listing; anything else the code
    // refers to has to be in abc already.
    Listing(AbcAsm& abc, const std::vector<uint8_t>& code, bool withRawBytes = false)
    {
        method_ = MethodWithBody(abc, {}, code);
        file_ = ReadBlock(abc);
        writer_ = std::make_unique<AS3SourceWriter>(*file_);
        // Nested functions are written in the writer's output mode.
        writer_->SetOutputMode(withRawBytes ? AS3_PCODE_BYTES : AS3_PCODE);
        decompiler_ = std::make_unique<CAS3Decompiler>(writer_.get(), nullptr, code);
        decompiler_->GetContext().InitMethod(nullptr, file_->GetMethodInfo(method_), "f");
        decompiler_->WriteListing(withRawBytes);
    }

    // The bare text of each line: no label, no indentation and no final line end, which show up
    // only in Text.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const auto& line : decompiler_->GetListing()) lines.push_back(line.text);
        return lines;
    }

    // As output mode 2 prints it.
    std::string Text()
    {
        std::ostringstream out;
        writer_->WriteListingText(out, decompiler_->GetListing(), decompiler_->GetListingLabels());
        return out.str();
    }

private:
    uint32_t method_ = 0;
    std::unique_ptr<AS3AbcFile> file_;
    std::unique_ptr<AS3SourceWriter> writer_;
    std::unique_ptr<CAS3Decompiler> decompiler_;
};

// The temporary Listing ends with this statement; the strings returned are copies and outlive it.
std::vector<std::string> ListingOf(AbcAsm& abc, const AbcCode& code) { return Listing(abc, code.Finish()).Lines(); }

// An instruction without operands keeps the blank that follows its name.
TEST(As3PcodeListing, ReturnVoidAlone)
{
    AbcAsm abc;
    EXPECT_EQ(Listing(abc, {op::kReturnVoid}).Lines(), (std::vector<std::string>{"_as3_returnvoid "}));
}

TEST(As3PcodeListing, BranchTargetsBecomeLineNumbers)
{
    AbcAsm abc;
    AbcCode code;
    const auto forward = code.NewLabel();
    const auto back = code.NewLabel();
    code.Branch(op::kJump, forward).Op(0x02);                  // 0: jump, 4: nop
    code.Bind(forward).Bind(back).Op(op::kLabel);              // 5: label
    // An offset counts from the end of its own four-byte branch: label is at 5, so iftrue gives 5
    // - 10 = -5 and jump gives 5 - 14 = -9. The number after # is the target's line counted from
    // 1, here the third.
    code.Branch(op::kIfTrue, back).Branch(op::kJump, back);    // 6: iftrue back, 10: jump back
    code.Op(op::kReturnVoid);                                  // 14
    // The backward branches leave the line number the forward one found.
    EXPECT_EQ(Listing(abc, code.Finish()).Text(),
              "\t\t\t_as3_jump offset: 1[#3]\r\n"
              "\t\t\t_as3_nop \r\n"
              "#3\t\t\t_as3_label \r\n"
              "\t\t\t_as3_iftrue offset: -5[#3]\r\n"
              "\t\t\t_as3_jump offset: -9[#3]\r\n"
              "\t\t\t_as3_returnvoid \r\n");

    AbcAsm loop;
    AbcCode backward;
    const auto top = backward.NewLabel();
    backward.Op(op::kReturnVoid).Bind(top).Op(op::kLabel).Branch(op::kJump, top);
    EXPECT_EQ(Listing(loop, backward.Finish()).Text(),
              "\t\t\t_as3_returnvoid \r\n#2\t\t\t_as3_label \r\n\t\t\t_as3_jump offset: -5[#2]\r\n");
}

TEST(As3PcodeListing, OperandsByListingForm)
{
    // The expected line and the code that makes it. The code gets the AbcAsm too, so that it can
    // add the constants whose indexes it writes.
    struct Case {
        const char* expected;
        std::function<void(AbcAsm&, AbcCode&)> code;
    };
    const Case cases[] = {
        {"_as3_getproperty flash.display::Sprite",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetProperty).U30(a.QName("flash.display", "Sprite")); }},
        {"_as3_dxns ", [](AbcAsm& a, AbcCode& c) { c.Op(op::kDxns).U30(a.String("ns")); }},
        {"_as3_getlocal <7>", [](AbcAsm&, AbcCode& c) { c.Op(op::kGetLocal).U30(7); }},
        {"_as3_getlocal <0> ", [](AbcAsm&, AbcCode& c) { c.Op(op::kGetLocal0); }},
        {"_as3_pushbyte -2", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushByte).U8(0xFE); }},
        {"_as3_pushshort -3", [](AbcAsm&, AbcCode& c) { c.Op(op::kPushShort).U30(uint32_t(-3)); }},
        {"_as3_pushstring \"a\\nb\"", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushString).U30(a.String("a\nb")); }},
        {"_as3_pushint -7", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushInt).U30(a.Int(-7)); }},
        {"_as3_pushuint 4000000000", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushUInt).U30(a.UInt(4000000000u)); }},
        {"_as3_pushdouble 2", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushDouble).U30(a.Double(2.0)); }},
        {"_as3_pushdouble 2.5", [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushDouble).U30(a.Double(2.5)); }},
        {"_as3_pushnamespace http://x",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kPushNamespace).U30(a.Namespace(0x08, "http://x")); }},
        {"_as3_hasnext2 3, 4", [](AbcAsm&, AbcCode& c) { c.Op(0x32).U30(3).U30(4); }},
        {"_as3_callproperty trace(param count:2)",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kCallProperty).U30(a.QName("", "trace")).U30(2); }},
        {"_as3_callmethod _method9(param count:1)", [](AbcAsm&, AbcCode& c) { c.Op(op::kCallMethod).U30(9).U30(1); }},
        {"_as3_construct (param count:3)", [](AbcAsm&, AbcCode& c) { c.Op(op::kConstruct).U30(3); }},
        {"_as3_applytype {param count:1}", [](AbcAsm&, AbcCode& c) { c.Op(op::kApplyType).U30(1); }},
        {"_as3_newobject {object count:2}", [](AbcAsm&, AbcCode& c) { c.Op(op::kNewObject).U30(2); }},
        {"_as3_newarray [array size:4]", [](AbcAsm&, AbcCode& c) { c.Op(op::kNewArray).U30(4); }},
        {"_as3_newclass ", [](AbcAsm&, AbcCode& c) { c.Op(op::kNewClass).U30(5); }},
        {"_as3_getscopeobject 2", [](AbcAsm&, AbcCode& c) { c.Op(op::kGetScopeObject).U8(2); }},
        {"_as3_abs_jump offset: 4", [](AbcAsm&, AbcCode& c) { c.Op(0xEE).U30(4); }},
        {"_as3_debug 1, \"total\", 3, 4",
         [](AbcAsm& a, AbcCode& c) { c.Op(0xEF).U8(1).U30(a.String("total")).U8(3).U30(4); }},
        {"_as3_debugline line number: 12", [](AbcAsm&, AbcCode& c) { c.Op(op::kDebugLine).U30(12); }},
        {"_as3_debugfile \"a.as\"", [](AbcAsm& a, AbcCode& c) { c.Op(0xF1).U30(a.String("a.as")); }},
        {"_as3_newfunction function ()", [](AbcAsm&, AbcCode& c) { c.Op(op::kNewFunction).U30(99); }},
        {"_as3_OP_0x00 ", [](AbcAsm&, AbcCode& c) { c.Op(0x00); }},
    };
    // Every case starts with an empty AbcAsm and must give exactly one line; operand bytes left
    // unread would turn up as further lines. It also means that method 99 of the newfunction case
    // does not exist, which leaves the bare function ().
    for (const Case& c : cases) {
        AbcAsm abc;
        AbcCode code;
        c.code(abc, code);
        EXPECT_EQ(ListingOf(abc, code), (std::vector<std::string>{c.expected})) << c.expected;
    }
}

TEST(As3PcodeListing, NestedFunctionsAndItself)
{
    AbcAsm abc;
    const uint32_t inner = MethodWithBody(abc, {}, {op::kReturnVoid});
    // Method 1, listed: makes a closure of method 0 and of itself.
    AbcCode code;
    // The listed method is added after inner and so gets the index inner + 1. It prints as [self],
    // since writing out its body again would never end.
    code.Op(op::kNewFunction).U30(inner).Op(op::kNewFunction).U30(inner + 1);
    const std::vector<std::string> lines = ListingOf(abc, code);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "_as3_newfunction function ()\r\n                {\r\n"
                        "\t\t\t_as3_returnvoid \r\n                }// end function\r\n");
    EXPECT_EQ(lines[1], "_as3_newfunction [self]");
}

TEST(As3PcodeListing, RawBytesPrecedeEachLine)
{
    AbcAsm abc;
    AbcCode code;
    // 300 does not fit in seven bits: its low seven, 0x2C, are written as ac with the continuation
    // bit, and the remaining 2 follows as 02.
    code.Op(op::kPushShort).U30(300).Op(op::kReturnVoid);
    EXPECT_EQ(Listing(abc, code.Finish(), true).Lines(),
              (std::vector<std::string>{"//25 ac 02 \r\n_as3_pushshort 300", "//47 \r\n_as3_returnvoid "}));

    // A lookupswitch of 400 cases: its comment goes on on a new line every 1024 characters.
    AbcAsm big;
    AbcCode lookup;
    const auto target = lookup.NewLabel();
    lookup.LookupSwitch(target, std::vector<AbcCode::Label>(400, target)).Bind(target).Op(op::kReturnVoid);
    const std::string comment = Listing(big, lookup.Finish(), true).Lines()[0];
    // Cuts off the instruction itself, leaving only the comment with the bytes.
    const std::string head = comment.substr(0, comment.find("\r\n_as3_lookupswitch"));
    size_t pieces = 0;
    for (size_t start = 0, end = 0; start < head.size(); start = end + 2, ++pieces) {
        // After the last line end find returns npos, which min turns into the end of the text;
        // start then passes head.size() and the loop stops.
        end = std::min(head.find("\r\n", start), head.size());
        const std::string piece = head.substr(start, end - start);
        EXPECT_TRUE(piece.starts_with(pieces == 0 ? "//" : "\t//")) << piece;
        EXPECT_LE(piece.size(), 1024u + 4u);
    }
    EXPECT_EQ(pieces, 4u);  // 1 + 3 + 401 * 3 bytes: over 3,600 characters
}

TEST(As3PcodeListing, CaseCountsEndWithTheCode)
{
    // A lookupswitch declaring 0x3FFFFFFF cases in a 20-byte body.
    AbcAsm abc;
    // The default offset is 1 and the five-byte count is 0x3FFFFFFF, or 1073741823. Nine bytes
    // follow for the offsets 2, 3 and 4, and then two more, one short of another three-byte
    // offset.
    const std::vector<uint8_t> code = {0x1B, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x02,
                                       0x00, 0x00, 0x03, 0x00, 0x00, 0x04, 0x00, 0x00, 0x47, 0x47};
    // The declared count is printed as it stands, but only the three offsets present are read. The
    // last two bytes do not become returnvoid lines.
    EXPECT_EQ(Listing(abc, code).Lines(), (std::vector<std::string>{"_as3_lookupswitch 1(1073741823)[2, 3, 4]"}));
    // The bytes too short for a case offset are the table's as well.
    EXPECT_EQ(Listing(abc, code, true).Lines()[0],
              "//1b 01 00 00 ff ff ff ff 03 02 00 00 03 00 00 04 00 00 47 47 \r\n_as3_lookupswitch 1(1073741823)[2, 3, 4]");
}

TEST(As3PcodeListing, HtmlEscapesTheLine)
{
    // Declared before the listing is made, because the lines are formatted while Listing is being
    // constructed.
    const kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    AbcAsm abc;
    AbcCode code;
    // Both sources of angle brackets are covered: those the listing puts around a register and
    // those inside a string constant.
    code.Op(op::kGetLocal0).Op(op::kPushString).U30(abc.String("<b>"));
    EXPECT_EQ(ListingOf(abc, code), (std::vector<std::string>{"_as3_getlocal &lt;0&gt; ", "_as3_pushstring \"&lt;b&gt;\""}));
}

} // namespace

} // namespace kvx
