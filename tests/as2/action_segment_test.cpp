#include "as2/action_segment.h"

#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using V = test::PushValue;

// The static vector outlives the segments built on it, so the raw pointer MakeSegment passes stays
// valid for the whole run. The two bytes are 07 and 00, as the byte listing further down shows.
const std::vector<uint8_t>& StopBlock()
{
    static const std::vector<uint8_t> code = ActionAsm().Op(kStop).Op(kEnd).Bytes();
    return code;
}

// keyOrOrder fills one constructor argument with two meanings: the key of a clip event, or the
// zero-based order of an init clip. The segment gets a bare pointer and length, so a vector passed
// as code should outlive it.
CSWFActionSegment MakeSegment(uint8_t kind, uint32_t flags, uint8_t keyOrOrder = 0,
                              const std::vector<uint8_t>& code = StopBlock())
{
    return CSWFActionSegment(code.data(), static_cast<uint32_t>(code.size()), 6, kind, flags, nullptr, 0, keyOrOrder,
                             1);
}

// The first line of the p-code text, which holds the whole header.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

struct HeaderCase {
    uint8_t kind;
    uint32_t flags;
    uint8_t key;
    const char* header;
};

TEST(SegmentHeader, EventListsOfButtonsAndClips)
{
    // Bits name events but do not set their order: 0x0005 is bit 0 (rollOver) plus bit 2 (press),
    // yet press prints first. A button without flags falls back to release, while a clip event
    // without flags prints empty parentheses. 13 << 9 is 0x1A00, which leaves the nine event bits
    // clear and carries key 13.
    const HeaderCase cases[] = {
        {ASK_BUTTON, 0x0000, 0, "on (release)"},
        {ASK_BUTTON, 0x0005, 0, "on (press, rollOver)"},
        {ASK_BUTTON, 0x0080, 0, "on (dragOver)"},
        {ASK_BUTTON, 0x0100, 0, "on (dragOut)"},
        {ASK_BUTTON, 0x0048, 0, "on (release, releaseOutside)"},
        {ASK_BUTTON, 13 << 9, 0, "on (keyPress \"<Enter>\")"},
        {ASK_BUTTON, 34 << 9, 0, "on (keyPress \"\\\"\")"},
        {ASK_BUTTON, 0x0008 | 'a' << 9, 0, "on (release, keyPress \"a\")"},
        {ASK_CLIP_EVENT, 0x40000, 0, "onClipEvent (construct)"},
        {ASK_CLIP_EVENT, 0x00200, 0, "onClipEvent (initialize)"},
        {ASK_CLIP_EVENT, 0x00003, 0, "onClipEvent (load, enterFrame)"},
        // Clip events above 0x200 are still clip events, not an empty "on ()".
        {ASK_CLIP_EVENT, 0x00201, 0, "onClipEvent (load, initialize)"},
        {ASK_CLIP_EVENT, 0x40001, 0, "onClipEvent (load, construct)"},
        {ASK_CLIP_EVENT, 0x00000, 0, "onClipEvent ()"},
        {ASK_CLIP_EVENT, 0x00C00, 0, "on (press, release)"},
        {ASK_CLIP_EVENT, 0x20000, 19, "on (keyPress \"<Escape>\")"},
        {ASK_CLIP_EVENT, 0x10000, 0, "on (dragOut)"},
    };
    for (const HeaderCase& c : cases) {
        CSWFActionSegment segment = MakeSegment(c.kind, c.flags, c.key);
        EXPECT_EQ(FirstLine(segment.GetPcodeText()), c.header) << std::hex << c.flags;
    }
}

TEST(SegmentHeader, KeyNames)
{
    EXPECT_EQ(FormatKeyName(0), "");
    EXPECT_EQ(FormatKeyName(1), "<Left>");
    EXPECT_EQ(FormatKeyName(8), "<Backspace>");
    EXPECT_EQ(FormatKeyName(32), "<Space>");
    EXPECT_EQ(FormatKeyName('"'), "\\\"");
    EXPECT_EQ(FormatKeyName('\\'), "\\\\");
    EXPECT_EQ(FormatKeyName('Z'), "Z");
    // A code with no name and no need of an escape comes back as the bare character, even a
    // control character.
    EXPECT_EQ(FormatKeyName(7), "\x07");
    // Past ASCII (a clip event's key is a whole byte): the character of the
    // legacy code page (WINDOWS-1252 by default), as UTF-8.
    EXPECT_EQ(FormatKeyName(0xDC), "\xC3\x9C");
}

TEST(SegmentHeader, ClipCommentNamesSpriteAndFrameFromOne)
{
    CSWFActionSegment segment = MakeSegment(ASK_CLIP_EVENT, 0x01);
    EXPECT_EQ(FirstLine(segment.GetPcodeText()), "onClipEvent (load)");
    segment.SetSpriteAndFrame(5, 0);
    EXPECT_EQ(segment.GetPcodeText(), std::string("// [onClipEvent of sprite 5 in frame 1]\r\n"
                                                  "onClipEvent (load)\r\n{\r\n\t_stop\r\n\t_end\r\n}\r\n"));
    // The frame is given from zero and printed plus one; 65535 gives 65536, so the sum must not
    // wrap at 16 bits.
    segment.SetSpriteAndFrame(0xFFFF, 0xFFFF);
    EXPECT_EQ(FirstLine(segment.GetPcodeText()), "// [onClipEvent of sprite 65535 in frame 65536]");
    EXPECT_EQ(segment.GetSpriteId(), 65535);
}

TEST(SegmentHeader, BraceOnTheSameLineAndEndCommentsOff)
{
    CSWFActionSegment segment = MakeSegment(ASK_BUTTON, 0x0004);
    // The first argument picks the brace's place: 0 on the header's line, 1 on a line of its own.
    EXPECT_EQ(segment.GetDecompiledText(0, 1, 4), std::string("on (press) {\r\n    stop ();\r\n}\r\n"));
    // The listing keeps the options the source was asked with.
    EXPECT_EQ(segment.GetPcodeText(), std::string("on (press) {\r\n\t_stop\r\n\t_end\r\n}\r\n"));
    EXPECT_EQ(segment.GetDecompiledText(1, 0, 4), std::string("on (press)\r\n{\r\n    stop ();\r\n}\r\n"));
}

TEST(SegmentHeader, InitClipOpensNoBraceAndCountsFromOne)
{
    CSWFActionSegment segment = MakeSegment(ASK_INIT_CLIP, 0, 0);
    EXPECT_EQ(segment.GetPcodeText(), std::string("#initclip 1\r\n\t_stop\r\n\t_end\r\n#endinitclip\r\n"));
    EXPECT_EQ(segment.GetInitOrder(), 0);
    segment.SetSpriteAndFrame(9, 0);
    EXPECT_EQ(segment.GetDecompiledText(1, 1, 4),
              std::string("// [Initial MovieClip Action of sprite 9]\r\n#initclip 1\r\nstop ();\r\n#endinitclip\r\n"));

    CSWFActionSegment third = MakeSegment(ASK_INIT_CLIP, 0, 2);
    EXPECT_EQ(FirstLine(third.GetPcodeText()), "#initclip 3");
    EXPECT_EQ(third.GetInitOrder(), 2);
    // The same argument is a key code here, so a clip event given 2 reports order 0.
    EXPECT_EQ(MakeSegment(ASK_CLIP_EVENT, 0x20000, 2).GetInitOrder(), 0);
}

TEST(SegmentHeader, ColouredInHtml)
{
    // The mode is ambient: renderings made while this object lives come out as HTML, with no
    // argument passed.
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    CSWFActionSegment init = MakeSegment(ASK_INIT_CLIP, 0, 0);
    init.SetSpriteAndFrame(3, 0);
    EXPECT_EQ(std::string(init.GetDecompiledText(1, 0, 4)),
              "<span class=\"grey\">// [Initial MovieClip Action of sprite 3]</span>\r\n"
              "<span class=\"blue\">#initclip </span>1\r\n<span class=\"blue\">stop</span> ();\r\n"
              "<span class=\"blue\">#endinitclip</span>\r\n");
    // Key names are text of the page, not markup.
    EXPECT_EQ(FirstLine(MakeSegment(ASK_BUTTON, 13 << 9).GetPcodeText()), "on (keyPress \"&lt;Enter&gt;\")");
}

TEST(ActionSegment, FrameScriptOfOnlyAnEndPrintsNothing)
{
    const std::vector<uint8_t> end = {kEnd};
    EXPECT_EQ(std::string(MakeSegment(ASK_FRAME, 0, 0, end).GetDecompiledText(1, 0, 4)), "");
    // Bytes without actions still make a handler.
    const uint8_t none = 0;
    // A valid pointer with length 0 is an empty block: the button still gets its header and
    // braces, the frame has none to print.
    CSWFActionSegment frame(&none, 0, 6, ASK_FRAME, 0, nullptr, 0, 0, 1);
    EXPECT_EQ(std::string(frame.GetPcodeText()), "");
    CSWFActionSegment button(&none, 0, 6, ASK_BUTTON, 0, nullptr, 0, 0, 1);
    EXPECT_EQ(std::string(button.GetPcodeText()), "on (release)\r\n{\r\n}\r\n");
}

TEST(ActionSegment, WithoutDataRendersNothingAndCopiesNothing)
{
    // The null pointer decides, not the length of 10.
    CSWFActionSegment segment(nullptr, 10, 6, ASK_BUTTON, 0, nullptr, 0, 0, 1);
    EXPECT_EQ(std::string(segment.GetDecompiledText(1, 0, 4)), "");
    EXPECT_EQ(std::string(segment.GetPcodeBytesText()), "");
    // The odd starting values 9 and 77 prove that CopyBytecode leaves both outputs untouched
    // instead of clearing them.
    std::vector<uint8_t> bytes = {9};
    uint32_t length = 77;
    segment.CopyBytecode(bytes, length);
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
    EXPECT_EQ(length, 77u);
}

TEST(ActionSegment, CopyBytecodeCopiesTheActions)
{
    const CSWFActionSegment segment = MakeSegment(ASK_FRAME, 0);
    std::vector<uint8_t> bytes;
    uint32_t length = 0;
    segment.CopyBytecode(bytes, length);
    EXPECT_EQ(bytes, StopBlock());
    EXPECT_EQ(length, StopBlock().size());
}

TEST(ActionSegment, EachRenderingReplacesTheText)
{
    CSWFActionSegment segment = MakeSegment(ASK_FRAME, 0);
    const char* pcode = segment.GetPcodeText();
    // Compare pcode before the next rendering, which replaces the text behind the pointer.
    EXPECT_EQ(std::string(pcode), "\t_stop\r\n\t_end\r\n");
    EXPECT_EQ(std::string(segment.GetPcodeBytesText()), "\t//07 \r\n\t_stop\r\n\t//00 \r\n\t_end\r\n");
    EXPECT_EQ(segment.GetText(), "\t//07 \r\n\t_stop\r\n\t//00 \r\n\t_end\r\n");
}

TEST(ActionSegment, RenderTextLeavesTheSegmentsOwnTextAlone)
{
    CSWFActionSegment segment = MakeSegment(ASK_CLIP_EVENT, 0x04);
    segment.SetSpriteAndFrame(2, 3);
    const std::string listing = segment.GetPcodeText();
    EXPECT_EQ(segment.RenderText(RM_PCODE_BYTES),
              "// [onClipEvent of sprite 2 in frame 4]\r\nonClipEvent (unload)\r\n{\r\n\t//07 \r\n\t_stop\r\n"
              "\t//00 \r\n\t_end\r\n}\r\n");
    EXPECT_EQ(segment.GetText(), listing);
}

TEST(ActionSegment, KeepsWhatTheParserGaveIt)
{
    const std::vector<uint8_t>& code = StopBlock();
    CSWFActionSegment segment(code.data(), 2, 7, ASK_CLIP_EVENT, 0x20000, nullptr, 6, 13, 1);
    EXPECT_EQ(segment.GetKind(), ASK_CLIP_EVENT);
    EXPECT_EQ(segment.GetEventFlags(), 0x20000u);
    EXPECT_EQ(segment.GetKeyCode(), 13);
    EXPECT_EQ(segment.GetActionOffset(), 6u);
    EXPECT_EQ(segment.GetSwfVersion(), 7);
    EXPECT_EQ(segment.GetByteCodeKind(), 1);
    // Sprite and frame are -1 until SetSpriteAndFrame is called, and while they are unset the
    // header has no comment line.
    EXPECT_EQ(segment.GetSpriteId(), -1);
    EXPECT_EQ(segment.GetFrame(), -1);
    EXPECT_EQ(segment.GetClassFlag(), 0);
    EXPECT_EQ(segment.GetClassPath(), "");
}

} // namespace

} // namespace kvx
