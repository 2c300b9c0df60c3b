/*
 * Writes and reads the 25-byte header in memory: seven signature and version bytes, then nine
 * 16-bit values with the low byte first. Foreign or short signatures must give a result code and
 * leave the values alone, while a file that ends among the values must throw. A failing output
 * stream must throw too.
 */
#include "appcore/tly_file_header.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace kvx {

namespace {


std::string Written(const TlyFileHeader& header)
{
    std::ostringstream out;
    header.WriteHeader(out);
    return out.str();
}

TEST(TlyFileHeader, DefaultHeader_Is25BytesAndReadsBack)
{
    const std::string bytes = Written(TlyFileHeader());
    EXPECT_EQ(TlyFileHeader::GetHeaderSize(), 25);
    EXPECT_EQ(bytes, std::string("TLY0100") + std::string(18, '\0'));
    TlyFileHeader read;
    std::istringstream in(bytes);
    EXPECT_EQ(read.ReadHeader(in), 0);
    EXPECT_EQ(in.tellg(), 25);
}

TEST(TlyFileHeader, ValuesAreLittleEndianAndRoundTrip)
{
    TlyFileHeader header;
    // The two bytes of a value differ, so a swapped order would show: 0x0102 and 0x0204 are
    // written as 02 01 04 02.
    for (int i = 0; i < TlyFileHeader::kValueCount; ++i) header.Values()[size_t(i)] = uint16_t(0x0102 * (i + 1));
    header.Values()[8] = 0xFFFF;
    const std::string bytes = Written(header);
    EXPECT_EQ(bytes.substr(7, 4), std::string("\x02\x01\x04\x02", 4));
    TlyFileHeader read;
    std::istringstream in(bytes);
    ASSERT_EQ(read.ReadHeader(in), 0);
    EXPECT_EQ(read.Values(), header.Values());
}

TEST(TlyFileHeader, ForeignOrShortFiles_GiveTheirResultAndKeepTheValues)
{
    struct Case {
        std::string bytes;
        int result;
    };
    const std::string values(18, '\x11');
    // The first three bytes decide -1 and the next four -2, so "TL" gives -1 but "TLY" gives -2.
    // In the last case the literal is split because "\0100" would be read as the octal escape \010
    // and a "0".
    const Case cases[] = {
        {"tly0100" + values, -1},  // the signature is compared with its case
        {"TLX0100" + values, -1},
        {"TLY0200" + values, -2},  // another header version
        {"TLY010" + values, -2},
        {"", -1},
        {"TL", -1},
        {"TLY01", -2},  // 5 bytes
        {"TLY", -2},
        {std::string("TLY\0" "100", 7) + values, -2},
    };
    for (const Case& c : cases) {
        TlyFileHeader header;
        // If the values were read they would become 0x1111, so a 7 shows they were left alone.
        header.Values().fill(7);
        std::istringstream in(c.bytes);
        EXPECT_EQ(header.ReadHeader(in), c.result) << c.bytes;
        EXPECT_EQ(header.Values()[0], 7) << c.bytes;
        EXPECT_EQ(header.Values()[8], 7) << c.bytes;
    }
}

TEST(TlyFileHeader, FileEndingInsideTheValues_ThrowsAfterTheValuesRead)
{
    for (size_t size : {7u, 8u, 9u, 24u}) {
        TlyFileHeader header;
        header.Values().fill(7);
        std::istringstream in(("TLY0100" + std::string(18, '\x01')).substr(0, size));
        EXPECT_THROW(header.ReadHeader(in), kvx::TlyHeaderError) << size;
        // Sizes 7, 8, 9 and 24 hold 0, 0, 1 and 8 whole values; a value with only one byte present
        // keeps its 7.
        const size_t complete = (size - 7) / 2;
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(header.Values()[i], i < complete ? 0x0101 : 7) << size << " " << i;
    }
}

TEST(TlyFileHeader, WriteToAFailingStream_Throws)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_THROW(TlyFileHeader().WriteHeader(out), kvx::TlyHeaderError);
}

} // namespace

} // namespace kvx
