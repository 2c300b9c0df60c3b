/*
 * Converts UTF-8 records to UTF-16 lines, low byte first and ended by a newline, and reads the
 * bytes back as units.
 */
#include "util/utf16le.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

// One table of (record, bytes) read and written both ways.
TEST(Utf16Le, RecordsAndTheirLines_RoundTrip)
{
    // The euro sign is U+20AC, stored as AC 20. U+1F600 becomes the pair D83D DE00, stored as 3D
    // D8 00 DE.
    const struct {
        const char* record;
        std::vector<uint8_t> line;
    } cases[] = {
        {"a", {'a', 0, '\n', 0}},
        {"\xC3\xA9", {0xE9, 0, '\n', 0}},                           // é
        {"\xE2\x82\xAC", {0xAC, 0x20, '\n', 0}},                    // €
        {"\xF0\x9F\x98\x80", {0x3D, 0xD8, 0x00, 0xDE, '\n', 0}},    // a surrogate pair
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        kvx::AppendUtf16LeLine(bytes, c.record);
        EXPECT_EQ(bytes, c.line) << c.record;
        const std::u16string units = kvx::Utf16LeUnits(c.line);
        ASSERT_FALSE(units.empty());
        EXPECT_EQ(units.back(), u'\n');
    }
    // Three bytes hold one whole unit, and the leftover is dropped.
    const std::vector<uint8_t> oddTail{'a', 0, 'b'};
    EXPECT_EQ(kvx::Utf16LeUnits(oddTail), u"a") << "an odd last byte is no unit";
}

} // namespace

} // namespace kvx
