#include "decompiler_probe.h"

#include "as2/action_segment.h"
#include "as2/code_formatter.h"
#include "support/action_asm.h"
#include "support/fixtures.h"
#include "support/random_action_blocks.h"

#include <gtest/gtest.h>

namespace {

using test::ActionAsm;
using V = test::PushValue;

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
        const int version = 4 + i % 4;
        kvx::FormatModeScope mode(i % 2 ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
        CSWFActionDecompiler decompiler(block.data(), static_cast<uint32_t>(block.size()), version);
        decompiler.Decompile(true);
        ExpectSaneStatements(decompiler);
        if (HasFatalFailure()) FAIL() << "block " << i;
    }
}

TEST(HostileCode, SeededRandomBlocksRenderInEveryMode)
{
    std::mt19937 random(20240612);
    for (int i = 0; i < 2000; ++i) {
        const std::vector<uint8_t> block = test::RandomActionBlock(random);
        kvx::FormatModeScope mode(i % 2 ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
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

TEST(HostileCode, EveryTruncationOfAValidBlockDecodes)
{
    ActionAsm code;
    code.ConstantPool({"a", "b"}).Push({V::Constant(0), V::Double(0.5), V::Str("s"), V::Int(3), V::Register(1)});
    code.Op(0x15).Op(0x4C).Op(0x12).If("end").Op(0x17).Push({V::Float(2)}).Label("end").Op(0x17).Op(0x2D);
    const std::vector<uint8_t> full = code.Bytes();
    for (size_t size = 0; size <= full.size(); ++size) {
        const std::vector<uint8_t> part(full.begin(), full.begin() + size);
        test::DecompilerProbe probe(part);
        probe.Decompile(true);
        ExpectSaneStatements(probe);
    }
}

} // namespace
