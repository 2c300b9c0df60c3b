/*
 * Fixes the byte format that oBinStream writes and iBinStream reads, and what the reader does with
 * bytes that do not fit it. Numbers go low byte first, blobs and narrow strings have a four-byte
 * length in front, and a length of -1 marks a wide string, followed by its count of UTF-16 units.
 * Values carry no type tags, so reads must follow the order and types of the writes. A failure in
 * the reader lasts, so calls can be chained and checked once at the end.
 */
#include "model/support/allocation_probe.h"
#include "model/support/model_streams.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace kvx {

namespace {

using test::ByteVector;

struct EncodingCase {
    const char* name;
    std::function<void(oBinStream&)> write;
    ByteVector bytes;
};

TEST(BinStream, EncodesEachValueByteForByte)
{
    // The blob cases capture this by reference, so it has to outlive the loop that runs them.
    const std::vector<uint8_t> blob = {7, 8, 9};
    // WriteText picks the form by content: 7-bit text goes narrow, other valid UTF-8 goes wide, as
    // C3 A9 becomes the single unit E9 00, and bytes that are no UTF-8 go out narrow and
    // unchanged. An empty wide string still takes 8 bytes, the marker and a count of 0.
    const EncodingCase cases[] = {
        {"empty narrow string", [](oBinStream& o) { o.WriteString(""); }, {0, 0, 0, 0}},
        {"empty wide string", [](oBinStream& o) { o.WriteWString(u""); }, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"double 1.0", [](oBinStream& o) { o.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"float 1.0", [](oBinStream& o) { o.WriteFloat(1.0f); }, {0, 0, 0x80, 0x3F}},
        {"int16, int32 low byte first", [](oBinStream& o) { o.WriteInt16(-2).WriteInt32(0x01020304); },
         {0xFE, 0xFF, 4, 3, 2, 1}},
        {"bool and byte", [](oBinStream& o) { o.WriteBool(true).WriteBool(false).WriteByte(0xAB); }, {1, 0, 0xAB}},
        {"narrow string", [](oBinStream& o) { o.WriteString("ab"); }, {2, 0, 0, 0, 'a', 'b'}},
        {"wide string", [](oBinStream& o) { o.WriteWString(u"a\u00E9"); },
         {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'a', 0, 0xE9, 0}},
        {"7-bit model text is narrow", [](oBinStream& o) { o.WriteText("Symbol 1"); },
         {8, 0, 0, 0, 'S', 'y', 'm', 'b', 'o', 'l', ' ', '1'}},
        {"other model text is wide", [](oBinStream& o) { o.WriteText("\xC3\xA9"); },
         {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xE9, 0}},
        {"model text that is no UTF-8 stays narrow", [](oBinStream& o) { o.WriteText("\xE9t\xE9"); },
         {3, 0, 0, 0, 0xE9, 't', 0xE9}},
        {"blob in place", [&](oBinStream& o) { o.WriteByte(1).WriteBytes(blob).WriteByte(2); },
         {1, 3, 0, 0, 0, 7, 8, 9, 2}},
        {"empty blob", [](oBinStream& o) { o.WriteBytes(std::span<const uint8_t>()); }, {0, 0, 0, 0}},
        {"blobs one after the other", [&](oBinStream& o) { o.WriteBytes(blob).WriteBytes(blob); },
         {3, 0, 0, 0, 7, 8, 9, 3, 0, 0, 0, 7, 8, 9}},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        oBinStream out;
        c.write(out);
        EXPECT_EQ(out.Flatten(), c.bytes);
        EXPECT_EQ(out.GetSize(), c.bytes.size());
    }
}

TEST(BinStream, SizeCountsFourBytesPerBlobAndBothFlatteningsAgree)
{
    oBinStream out;
    out.WriteInt32(1).WriteInt32(2).WriteInt16(3);  // 10 value bytes
    out.WriteBytes(ByteVector{1, 2, 3}).WriteBytes(ByteVector{});
    // Counts the plain values alone; the blobs add 4 + 3 and 4 + 0, which makes 21 in all.
    EXPECT_EQ(out.ByteCount(), 10u);
    EXPECT_EQ(out.GetSize(), 21u);

    ByteVector buffer(21);
    EXPECT_EQ(out.CopyTo(buffer), 21);
    // One byte too few gives -1, not a shortened count.
    EXPECT_EQ(out.CopyTo(std::span<uint8_t>(buffer).first(20)), -1);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(out.WriteToFile(file), 21);
    // C streams need a reposition between writing and reading, and the read has to start at byte
    // 0.
    std::rewind(file);
    ByteVector fromFile(21);
    EXPECT_EQ(std::fread(fromFile.data(), 1, fromFile.size(), file), 21u);
    std::fclose(file);
    EXPECT_EQ(fromFile, buffer);
}

TEST(BinStream, WriteToFileReportsAWriteThatFellShort)
{
    // This Linux device refuses data for lack of space. The 104 bytes can sit in the stdio buffer
    // without an error, so the shortfall may show only when that buffer is flushed, and
    // WriteToFile has to report it before the caller closes the file.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    oBinStream out;
    out.WriteBytes(ByteVector(100, 1));
    EXPECT_EQ(out.WriteToFile(full), -1);
    std::fclose(full);
}

TEST(BinStream, KeepsItsOwnCopyOfABlob)
{
    ByteVector data = {1, 2, 3};
    oBinStream out;
    out.WriteBytes(data);
    // The length is the same, so the vector reuses its storage, and a stream that kept just a
    // pointer would give the 9s.
    data.assign({9, 9, 9});
    EXPECT_EQ(out.Flatten(), (ByteVector{3, 0, 0, 0, 1, 2, 3}));
}

TEST(BinStream, ReadsBackWhatItWrote)
{
    oBinStream out;
    // 60000 and 0xFFFFFFF0 lie beyond the signed range of their width, so a mix-up of signed and
    // unsigned would matter.
    out.WriteByte(0x80).WriteBool(true).WriteInt16(-300).WriteUInt16(60000).WriteInt32(-5).WriteUInt32(0xFFFFFFF0);
    // 0.5 and -2.25 are exact in binary, so the plain equality checks below hold.
    out.WriteFloat(0.5f).WriteDouble(-2.25).WriteBytes(ByteVector{4, 5}).WriteBytes(ByteVector{}).WriteText("na\xC3\xAFve");
    iBinStream in(out.Flatten());
    uint8_t byte = 0;
    bool flag = false;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    float f = 0;
    double d = 0;
    // empty starts with one element, so the check below fails if reading an empty blob leaves the
    // vector as it was.
    ByteVector blob, empty = {1};
    std::string text;
    in.ReadByte(byte).ReadBool(flag).ReadInt16(i16).ReadUInt16(u16).ReadInt32(i32).ReadUInt32(u32);
    in.ReadFloat(f).ReadDouble(d).ReadBlob(blob).ReadBlob(empty).ReadText(text);
    ASSERT_TRUE(in.Good()) << in.Error();
    EXPECT_EQ(in.Left(), 0u);
    EXPECT_EQ(byte, 0x80);
    EXPECT_TRUE(flag);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(u16, 60000);
    EXPECT_EQ(i32, -5);
    EXPECT_EQ(u32, 0xFFFFFFF0u);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(blob, (ByteVector{4, 5}));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(text, "na\xC3\xAFve");
}

TEST(BinStream, EitherStringFormReadsAsEitherKind)
{
    oBinStream out;
    out.WriteWString(u"caf\u00E9").WriteString("caf\xE9");  // the second in WINDOWS-1252
    const ByteVector bytes = out.Flatten();
    {
        // ReadString turns the wide unit 00E9 into the WINDOWS-1252 byte E9, and ReadWString turns
        // such a byte back into the unit.
        iBinStream in(bytes);
        std::string narrow;
        std::u16string wide;
        in.ReadString(narrow).ReadWString(wide);
        EXPECT_EQ(narrow, "caf\xE9");
        EXPECT_EQ(wide, u"caf\u00E9");
    }
    {
        // A new reader on the same bytes, since the first has consumed its own. ReadText gives
        // UTF-8 from either form.
        iBinStream in(bytes);
        std::string first, second;
        in.ReadText(first).ReadText(second);
        EXPECT_EQ(first, "caf\xC3\xA9");
        EXPECT_EQ(second, "caf\xC3\xA9");
    }
}

TEST(BinStream, ANonZeroByteReadsAsTrue)
{
    iBinStream in(ByteVector{0, 1, 0x80});
    // Each starts as the opposite of what is expected, so a read that stores nothing would show.
    bool a = true, b = false, c = false;
    in.ReadBool(a).ReadBool(b).ReadBool(c);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
}

TEST(BinStream, ReadsPastTheEndFailWithZerosAndKeepTheFirstReason)
{
    iBinStream in(ByteVector{1, 2, 3});
    int32_t value = 7;
    int16_t after = 7;
    // The int32 wants four bytes and three are there. The int16 would fit, but the failed stream
    // refuses it too, and the error still names the first read.
    in.ReadInt32(value).ReadInt16(after);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(value, 0);
    EXPECT_EQ(after, 0);
    EXPECT_NE(in.Error().find("int32 at byte 0"), std::string::npos) << in.Error();
}

struct HostileLength {
    const char* name;
    ByteVector bytes;
    const char* reason;
};

TEST(BinStream, RefusesLengthsTheBytesDoNotHoldWithoutAllocating)
{
    // The marker for wide strings is -1, so -2 stands for the other negative lengths. 2^30 units
    // would be 2^31 bytes, more than an int32 holds, and 0x80000000 units doubled in 32 bits would
    // give 0, so the length check cannot rest on a 32-bit byte count.
    const HostileLength cases[] = {
        {"narrow string of 0x7FFFFFF0 bytes", test::StreamBytes().U32(0x7FFFFFF0).Raw(ByteVector(16, 'x')).bytes(),
         "string of 2147483632 bytes"},
        {"negative narrow length", test::StreamBytes().U32(uint32_t(-2)).Raw(ByteVector(16)).bytes(), "negative string"},
        {"wide string of 2^30 units", test::StreamBytes().U32(0xFFFFFFFF).U32(1u << 30).Raw(ByteVector(12)).bytes(),
         "wide string of 1073741824 units"},
        {"negative wide count", test::StreamBytes().U32(0xFFFFFFFF).U32(0x80000000).Raw(ByteVector(12)).bytes(),
         "wide string of -2147483648 units"},
    };
    for (const HostileLength& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.bytes.size(), 20u);
        iBinStream in(c.bytes);
        std::string text;
        {
            // Lives in its own block so that it measures the read and not the checks after it. The
            // limit of 1024 bytes leaves room for the error text.
            test::LargestAllocation probe;
            in.ReadString(text);
            EXPECT_LT(probe.Bytes(), 1024u);
        }
        EXPECT_TRUE(in.Failed());
        EXPECT_NE(in.Error().find(c.reason), std::string::npos) << in.Error();
    }
    iBinStream blob(test::StreamBytes().U32(0x7FFFFFF0).Raw(ByteVector(16)).bytes());
    ByteVector data;
    test::LargestAllocation probe;
    blob.ReadBlob(data);
    EXPECT_TRUE(blob.Failed());
    EXPECT_LT(probe.Bytes(), 1024u);
}

TEST(BinStream, CountChecksRefuseCountsTheBytesLeftCannotHold)
{
    iBinStream in(ByteVector(12));
    // 6 items of 2 bytes use the 12 bytes exactly, while 7 would need 14. A check consumes
    // nothing, so both calls see the same 12 bytes.
    EXPECT_TRUE(in.CheckCount(6, 2, "item"));
    EXPECT_FALSE(in.CheckCount(7, 2, "item"));
    EXPECT_NE(in.Error().find("item count 7"), std::string::npos) << in.Error();
    // A separate stream, since the first has already failed and would no longer show whether -1
    // itself is refused.
    iBinStream negative(ByteVector(12));
    EXPECT_FALSE(negative.CheckCount(-1, 1, "item"));
}

} // namespace

namespace {

TEST(AllocationProbe, SeesTheAllocationsOfItsThread)
{
    // Backs the allocation limits tested above: a probe that saw nothing would stay under 1024
    // bytes too, and those checks would prove nothing.
    test::LargestAllocation probe;
    std::vector<uint8_t> large(1 << 20);
    EXPECT_GE(probe.Bytes(), large.size());
}

} // namespace

} // namespace kvx
