/*
 * Checks the class text written for the corpus movies against the opcode table. The first test
 * writes classes as p-code with bytes, splits the text into lines, gathers each run of byte
 * comments and measures the instruction they hold by its operand layout alone. That length must
 * equal the number of bytes gathered, and the next line must start with the opcode's name. The
 * second test writes one movie's classes twice from a single parsed file and compares the texts.
 */
#include "as3/abc_file.h"
#include "as3/opcode_table.h"
#include "corpus_abc_blocks.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace kvx {

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        // Without a further "\r\n" find gives npos, which min turns into the text's size; start
        // then passes the end and the loop stops. A text ending in "\r\n" gives no empty last
        // line.
        const size_t end = std::min(text.find("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The bytes of a raw-bytes comment line ("//" or "\t//", then "xx " each); false for any other line.
bool CommentBytes(const std::string& line, bool continuation, std::vector<uint8_t>& bytes)
{
    const std::string_view head = continuation ? "\t//" : "//";
    if (!line.starts_with(head)) return false;
    const std::string_view rest = std::string_view(line).substr(head.size());
    // Each byte takes three characters, so "//D0 30 " gives D0 and 30. A bare "//" is refused as a
    // first line, but a bare continuation is accepted and adds nothing.
    if (rest.size() % 3 != 0 || (!continuation && rest.empty())) return false;
    for (size_t i = 0; i < rest.size(); i += 3) {
        unsigned value = 0;
        if (rest[i + 2] != ' ' || std::sscanf(std::string(rest.substr(i, 2)).c_str(), "%2x", &value) != 1) return false;
        bytes.push_back(uint8_t(value));
    }
    return true;
}

// The length of the instruction at the start of the bytes, by the opcode table's layouts.
size_t InstructionLength(const std::vector<uint8_t>& bytes)
{
    // Starts past the opcode. The bytes must not be empty, since bytes[0] picks the layout.
    size_t pc = 1;
    // Seven bits a byte, lowest first, up to five bytes: 80 02 reads as 2 << 7 = 256. It moves pc
    // itself.
    auto u30 = [&] {
        uint32_t value = 0;
        for (int shift = 0; shift < 35 && pc < bytes.size(); shift += 7) {
            const uint8_t byte = bytes[pc++];
            value |= uint32_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        return value;
    };
    switch (As3OpcodeTable[bytes[0]].operands) {
    case As3Operands::kNone: break;
    case As3Operands::kU8: pc += 1; break;
    case As3Operands::kU30: u30(); break;
    case As3Operands::kU30U30: u30(), u30(); break;
    case As3Operands::kS24: pc += 3; break;
    // The count is one less than the number of case offsets: a one-byte count of 2 gives 1 + 3 + 1
    // + 9 = 14 bytes. The 64-bit sum keeps the largest count from wrapping to 0.
    case As3Operands::kLookupSwitch: pc += 3, pc += 3 * (uint64_t(u30()) + 1); break;
    case As3Operands::kDebug: pc += 1, u30(), pc += 1, u30(); break;
    }
    return pc;
}

// Mode 3 of every class of the real movies: each instruction line follows a
// comment of exactly that instruction's bytes. Mode 1 of one movie's classes
// written twice gives the same text.
TEST(As3ClassCorpus, RawBytesOfEachInstructionPrecedeIt)
{
    size_t instructions = 0;
    for (const auto& [path, movie] : test::CorpusAbcBlocks()) {
        for (const test::MovieAbcBlock& block : movie.blocks) {
            AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
            file.Parse(false);
            for (const AS3ClassSource& c : file.GetClassSources()) {
                const std::vector<std::string> lines = SplitLines(c.GetSourceText(1, AS3_PCODE_BYTES, 1, 0, 4));
                const std::string where = path.filename().string() + ": " + c.GetFullName();
                for (size_t i = 0; i < lines.size(); ++i) {
                    std::vector<uint8_t> bytes;
                    if (!CommentBytes(lines[i], false, bytes)) continue;
                    while (i + 1 < lines.size() && CommentBytes(lines[i + 1], true, bytes)) ++i;
                    // i is now the last comment line of the run, so this guards the reads of
                    // lines[i + 1] below.
                    ASSERT_LT(i + 1, lines.size()) << where;
                    ASSERT_FALSE(bytes.empty()) << where;
                    EXPECT_EQ(InstructionLength(bytes), bytes.size()) << where << ": " << lines[i + 1];
                    std::string name;
                    AppendAs3OpcodeName(name, bytes[0]);
                    EXPECT_TRUE(lines[i + 1].starts_with(name)) << where << ": " << lines[i + 1];
                    ++instructions;
                }
            }
        }
    }
    std::cout << instructions << " instructions\n";
    // Without a floor, a corpus with no blocks or a text with no byte comments would pass
    // unchecked.
    EXPECT_GT(instructions, 500000u);
}

TEST(As3ClassCorpus, WritingAClassAgainGivesTheSameText)
{
    const test::MovieAbcBlocks movie =
        test::ReadMovieAbcBlocks((test::FixturesDir() / "swf" / "videojs-swf-5__video-js.swf").string());
    ASSERT_EQ(movie.blocks.size(), 1u);
    const test::MovieAbcBlock& block = movie.blocks[0];
    AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
    file.Parse(false);
    std::vector<std::string> first;
    // All classes are written before any is written again, so a change that writing a later class
    // leaves in the shared file would show.
    for (const AS3ClassSource& c : file.GetClassSources()) first.push_back(c.GetSourceText(1, AS3_SOURCE, 1, 0, 4));
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(file.GetClassSource(i)->GetSourceText(1, AS3_SOURCE, 1, 0, 4), first[i]) << i;
}

} // namespace

} // namespace kvx
