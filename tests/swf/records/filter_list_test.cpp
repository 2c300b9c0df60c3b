/*
 * Reads filter lists from bytes and checks where reading stops, then checks that a FilterList
 * behaves as a value although it owns its filters through pointers. Blur, CutGlow and List build
 * the expected lists by hand, so a case compares real filter objects field by field.
 */
#include "swf/records/filter_list.h"

#include "swf/records/record_reader.h"

#include "read_cases.h"
#include "support/swf_fixture_builder.h"

namespace kvx {

namespace {

using test::ByteVector;

std::unique_ptr<CSWFFilter> Blur(int32_t x, int32_t y, uint8_t flags)
{
    auto blur = std::make_unique<CSWFFilterBlur>();
    blur->blurX = x;
    blur->blurY = y;
    blur->flags = flags;
    return blur;
}

// The glow of a list cut after its colour: the fields it misses read as zeros.
std::unique_ptr<CSWFFilter> CutGlow(uint32_t color)
{
    // A new glow starts with a blur of 5.0, strength 256 and flags 0x21, so the fields the cut
    // list lacks are zeroed here one by one.
    auto glow = std::make_unique<CSWFFilterGlow>();
    glow->color = color;
    glow->blurX = glow->blurY = 0;
    glow->strength = 0;
    glow->flags = 0;
    return glow;
}

// Takes ownership of its arguments; a null second filter means a list of one.
FilterList List(std::unique_ptr<CSWFFilter> a, std::unique_ptr<CSWFFilter> b = nullptr)
{
    FilterList list;
    list.filters.push_back(std::move(a));
    if (b) list.filters.push_back(std::move(b));
    return list;
}

TEST(FilterListRecord, ReadsUntilItsCountOrItsEnd)
{
    // The id, then x as 00 00 02 00, which is 0x20000 or 2.0, y as the raw value 1, and flags 8.
    // Different x and y reveal a swap.
    const ByteVector blur = {kFilterBlur, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08};
    // The head begins with the count byte. The tail is what follows the blur, whether the count
    // covers it or not.
    const auto listOf = [&](std::initializer_list<uint8_t> head, std::initializer_list<uint8_t> tail) {
        ByteVector bytes(head);
        bytes.insert(bytes.end(), blur.begin(), blur.end());
        bytes.insert(bytes.end(), tail);
        return bytes;
    };
    // With a count of 2, the unknown id 9 uses up one entry and a single byte, so the blur is the
    // second. With a count of 3, the blur and the cut glow are kept and no third filter is made
    // up. The convolution claims 65025 values with none present.
    test::ExpectReads<FilterList>(
        {
            {"one blur", 8, listOf({1}, {}), List(Blur(0x20000, 1, 8))},
            {"an id of no kind is counted and skips nothing", 8, listOf({2, 9}, {}), List(Blur(0x20000, 1, 8))},
            {"the count ends the list", 8, listOf({1}, {kFilterBlur}), List(Blur(0x20000, 1, 8))},
            {"a list past its end keeps what it read", 8, listOf({3}, {kFilterGlow, 0x07, 0x00}),
             List(Blur(0x20000, 1, 8), CutGlow(7))},
            // 255 x 255 matrix values claimed.
            {"a convolution larger than the record ends the list", 8,
             listOf({2}, {kFilterConvolution, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}), List(Blur(0x20000, 1, 8))},
            {"no filters", 8, {0, kFilterBlur}, FilterList()},
        },
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadFilterList(in); });
}

TEST(FilterListRecord, CopiesCloneAndCompareFieldByField)
{
    const FilterList list = List(Blur(1, 2, 8), std::make_unique<CSWFFilterGradientBevel>());
    FilterList copy = list;
    EXPECT_TRUE(copy == list);
    // A copy that shared its filters would also compare equal, so the pointers are checked before
    // the change below.
    EXPECT_NE(copy.filters[0].get(), list.filters[0].get());
    // The static_cast is valid because List put a CSWFFilterBlur at index 0.
    static_cast<CSWFFilterBlur&>(*copy.filters[0]).blurY = 3;
    EXPECT_FALSE(copy == list);
    // Same fields, another kind.
    EXPECT_FALSE(List(std::make_unique<CSWFFilterGradientGlow>()) == List(std::make_unique<CSWFFilterGradientBevel>()));
}

} // namespace

} // namespace kvx
