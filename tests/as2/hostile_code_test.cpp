#include "decompiler_probe.h"

#include "as2/action_segment.h"
#include "script/code_formatter.h"
#include "support/action_asm.h"
#include "support/block_nesting.h"
#include "support/fixtures.h"
#include "support/random_action_blocks.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ActionAsm;
using V = test::PushValue;

// A statement's offset may lie past the code end, but by no more than 0xFFFF, the largest value of
// a 16-bit field. ASSERT_LE leaves only this helper, so a caller that wants to stop must check
// HasFatalFailure itself.
void ExpectSaneStatements(const CSWFActionDecompiler& decompiler)
{
    for (const auto& statement : decompiler.GetStatements())
        ASSERT_LE(statement->offset, decompiler.GetCodeEnd() + 0xFFFFu) << statement->text;
}

TEST(HostileCode, SeededRandomBlocksDecodeWithoutFault)
{
    std::mt19937 random(20240611);
    for (int i = 0; i < 10000; ++i) {
        const std::vector<uint8_t> block = test::RandomActionBlock(random);
        // Versions cycle through 4 to 7. The mode follows the parity of the same index, so
        // versions 4 and 6 run in plain mode and 5 and 7 in HTML.
        const int version = 4 + i % 4;
        kvx::FormatModeScope mode(i % 2 ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
        CSWFActionDecompiler decompiler(block.data(), static_cast<uint32_t>(block.size()), version);
        decompiler.Decompile(true);
        ExpectSaneStatements(decompiler);
        // Ends the loop at the first bad block and names it, since the failed assertion has only
        // returned from the helper.
        if (HasFatalFailure()) FAIL() << "block " << i;
    }
}

TEST(HostileCode, SeededRandomBlocksRenderInEveryMode)
{
    std::mt19937 random(20240612);
    for (int i = 0; i < 2000; ++i) {
        const std::vector<uint8_t> block = test::RandomActionBlock(random);
        kvx::FormatModeScope mode(i % 2 ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
        // The constructor takes one more number from the generator, so each later block depends on
        // this draw too; removing it changes the whole sequence.
        CSWFActionSegment segment(block.data(), static_cast<uint32_t>(block.size()), static_cast<uint8_t>(4 + i % 4),
                                  static_cast<uint8_t>(ASK_FRAME + i % 4), static_cast<uint32_t>(random()), nullptr, 0,
                                  static_cast<uint8_t>(i), 1);
        const std::string source = segment.GetDecompiledText(1, i % 2, 4);
        const std::string listing = segment.GetPcodeText();
        const std::string bytes = segment.GetPcodeBytesText();
        // Every action has its line, and every line its raw bytes.
        ASSERT_GE(bytes.size(), listing.size()) << "block " << i;
        ASSERT_EQ(source.find("@%@"), std::string::npos) << "block " << i;
    }
}

// Whatever the branches do, the structured list nests and its source
// closes every brace: random bytes and records, and blocks whose branches
// land on statements as loops, switches and crossing jumps do.
TEST(HostileCode, SeededRandomBlocks_StructureNestsAndBracesBalance)
{
    std::mt19937 random(20240613);
    for (int i = 0; i < 20000; ++i) {
        // Odd indices give branching blocks with a second argument of 1 to 120, even ones give
        // random blocks. With the mode and version below, branching blocks run in HTML at versions
        // 6 and 8, random ones in plain mode at 5 and 7.
        const std::vector<uint8_t> block =
            i % 2 ? test::RandomBranchingBlock(random, 1 + random() % 120) : test::RandomActionBlock(random);
        kvx::FormatModeScope mode(i % 2 ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
        CSWFActionDecompiler decompiler(block.data(), static_cast<uint32_t>(block.size()), 5 + i % 4);
        decompiler.Decompile(false);
        // Both fault functions return an empty string when nothing is wrong, so a failure prints
        // the fault itself.
        ASSERT_EQ(test::NestingFault(decompiler.GetStatements()), "") << "block " << i;
        ASSERT_EQ(test::RenderedBraceFault(decompiler), "") << "block " << i;
    }
}

TEST(HostileCode, EveryTruncationOfAValidBlockDecodes)
{
    ActionAsm code;
    code.ConstantPool({"a", "b"}).Push({V::Constant(0), V::Double(0.5), V::Str("s"), V::Int(3), V::Register(1)});
    code.Op(0x15).Op(0x4C).Op(0x12).If("end").Op(0x17).Push({V::Float(2)}).Label("end").Op(0x17).Op(0x2D);
    const std::vector<uint8_t> full = code.Bytes();
    for (size_t size = 0; size <= full.size(); ++size) {
        // The copy holds only the bytes before the cut, so a read past it leaves the vector and
        // does not quietly find the rest of the block.
        const std::vector<uint8_t> part(full.begin(), full.begin() + size);
        test::DecompilerProbe probe(part);
        probe.Decompile(true);
        ExpectSaneStatements(probe);
    }
}

TEST(HostileCode, EveryTruncationOfFunctionsAndBlocksDecodes)
{
    // A prepared function body with a return jump, a literal, try, with,
    // tellTarget, a conditional expression, URL and member actions.
    ActionAsm code;
    code.Begin(0x9B).Str("f").U16(1).Str("a").Span("body", "end").End().Label("body");
    // Raw spells a record out by hand: the code, a 16-bit length with the low byte first, then
    // that many bytes. Here 0x04, 0x00 announces the four bytes that follow.
    code.Raw({0x96, 0x04, 0x00, 0x04, 0x01, 0x04, 0x02}).Push({V::Str("a")}).Op(0x1C).Jump("epilogue");
    code.Raw({0x96, 0x01, 0x00, 0x03}).Label("epilogue").Raw({0x87, 0x01, 0x00, 0x00, 0x17});
    code.Raw({0x87, 0x01, 0x00, 0x02, 0x17, 0x87, 0x01, 0x00, 0x01, 0x17, 0x96, 0x02, 0x00, 0x04, 0x00, 0x3E});
    code.Label("end").Push({V::Str("g")}).Begin(0x8E).Str("").U16(1).U8(3).U16(0x0005).U8(3).Str("x");
    code.Span("body2", "end2").End().Label("body2").Push({V::Register(3)}).Op(0x3E).Label("end2").Op(0x1D);
    code.Begin(0x8F).U8(0x04).Span("try", "catch").Span("catch", "done").U16(0).U8(2).End().Label("try");
    // The with body ends at the label where the try body ends, so two blocks close at one offset.
    code.Push({V::Str("o")}).Begin(0x94).Span("with", "catch").End().Label("with").Op(0x07).Label("catch");
    code.Push({V::Register(2)}).Op(0x2A).Label("done").Begin(0x8B).Str("mc").End();
    // Both arms push one value and meet at "join": "b" when the branch falls through, "a" when it
    // is taken.
    code.Push({V::Str("c")}).If("true").Push({V::Str("b")}).Jump("join").Label("true").Push({V::Str("a")});
    code.Label("join").Push({V::Str("x")}).Op(0x4D).Op(0x1D).Begin(0x8B).Str("").End();
    code.Push({V::Str("u"), V::Str("_level1")}).Begin(0x9A).U8(0x80).End().Begin(0x83).Str("a").Str("b").End();
    code.Push({V::Str("s"), V::Int(1), V::Int(2), V::Int(1), V::Str("o")}).Op(0x52).Op(0x43).Op(0x17);
    const std::vector<uint8_t> full = code.Bytes();
    for (size_t size = 0; size <= full.size(); ++size) {
        const std::vector<uint8_t> part(full.begin(), full.begin() + size);
        test::DecompilerProbe probe(part);
        probe.Decompile(true);
        ExpectSaneStatements(probe);
        // At size 0 the vector is empty and data() may be null, so the segment has to cope with a
        // null pointer of length 0.
        CSWFActionSegment segment(part.data(), static_cast<uint32_t>(part.size()), 7, ASK_FRAME, 0, nullptr, 0, 0, 1);
        EXPECT_EQ(std::string(segment.GetDecompiledText(1, 0, 4)).find("@%@"), std::string::npos) << size;
    }
}

} // namespace

} // namespace kvx
