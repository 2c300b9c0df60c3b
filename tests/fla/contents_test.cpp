/*
 * Checks the bytes that CFlaContents::Write and WriteColorSwatches produce for a range of target
 * versions. Most tests fix the version first, build a document from dummy streams, write its
 * contents and compare them with byte sequences put together by hand. Write has two modes: the
 * measuring pass gives the bare contents, and the final pass pads them with zeros to a multiple of
 * 512. With library folders on, the passes may differ in content too, but never in size.
 */
#include "fla/color_swatches.h"
#include "fla/compound_file.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla_test_bytes.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

namespace {

using test::ByteVector;
using test::fla::kClock;
using test::fla::Document;
using test::fla::Utf16;
using test::fla::Holds;

// The filler value does not matter: these tests look at what the contents record about a stream,
// not at its data. Ownership passes to the document, so each Add call needs a stream of its own.
std::unique_ptr<kvx::CFlaStreamData> SizedStream(size_t size)
{
    auto stream = std::make_unique<kvx::CFlaStreamData>();
    stream->data.assign(size, 0x5A);
    return stream;
}

// EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
// function that returns bytes. After a failed write the caller still gets what was written, and
// the test goes on.
ByteVector Written(const kvx::CFlaContents& contents, bool finalPass)
{
    FlaStream out;
    contents.Write(out, finalPass);
    EXPECT_FALSE(out.Failed()) << out.Error();
    return out.Bytes();
}

using test::fla::Ascii;

TEST(FlaContents, StartsWithTheVersionHeader)
{
    struct Case {
        int version;
        uint8_t word;
        size_t zeros;
    };
    // From version 6 to 10 the zero run grows by four bytes per version: 13, 17, 21, 25, 29.
    // Versions 5 and 6 share one header, as do 10 and 11, so the header alone cannot tell those
    // pairs apart.
    const Case cases[] = {{5, 0x29, 13}, {6, 0x29, 13}, {7, 0x38, 17}, {8, 0x3F, 21},
                          {9, 0x43, 25}, {10, 0x47, 29}, {11, 0x47, 29}};
    for (const Case& c : cases) {
        const kvx::ScopedFlaTargetVersion version(c.version);
        auto doc = Document();
        const ByteVector bytes = Written(doc->Contents(), true);
        ByteVector header{c.word, 0x01};
        header.resize(2 + c.zeros, 0);
        EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin())) << c.version;
        EXPECT_EQ(bytes.size() % 512, 0u);
    }
}

TEST(FlaContents, OnePageEndsThePageListWithoutAClassReference)
{
    const kvx::ScopedFlaTargetVersion version(10);
    auto doc = Document();
    kvx::CDocumentPage* page = doc->AddPage(SizedStream(10), 0, "");
    ASSERT_NE(page, nullptr);
    // Writing the page on its own supplies the middle of the expected bytes, so this test pins the
    // framing around a page and stays valid when the page's own layout changes.
    FlaStream pageBytes;
    page->Write(pageBytes, {});

    // Version 10's header is 31 bytes: the two bytes set below and 29 zeros.
    ByteVector expected(31, 0);
    expected[0] = 0x47;
    expected[1] = 0x01;
    // The MFC archive's mark for a class seen for the first time: FF FF, schema 1, then the name's
    // length as a little-endian word. 0x0D is 13, the length of "CDocumentPage".
    const ByteVector tag = {0xFF, 0xFF, 0x01, 0x00, 0x0D, 0x00};
    expected.insert(expected.end(), tag.begin(), tag.end());
    const ByteVector name = Ascii("CDocumentPage");
    expected.insert(expected.end(), name.begin(), name.end());
    expected.insert(expected.end(), pageBytes.Bytes().begin(), pageBytes.Bytes().end());
    // The list ends with zeros directly after the page; a class reference there would have its
    // high bit set, as in 0x8001.
    const ByteVector end = {0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00};
    expected.insert(expected.end(), end.begin(), end.end());

    const ByteVector bytes = Written(doc->Contents(), false);
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(ByteVector(bytes.begin(), bytes.begin() + expected.size()), expected);
    EXPECT_TRUE(Holds(pageBytes.Bytes(), Utf16("Scene 1")));
    EXPECT_FALSE(Holds(bytes, Ascii("CMediaBits")));
}

TEST(FlaContents, MediaClassReferencesCountThePagesBefore)
{
    const kvx::ScopedFlaTargetVersion version(8);
    auto doc = Document();
    ASSERT_TRUE(doc->AddPage(SizedStream(10), 0, ""));
    ASSERT_TRUE(doc->AddSymbol(SizedStream(10), 1, {}, kvx::SymbolGraphic, "a", {}, {}));
    ASSERT_TRUE(doc->AddSymbol(SizedStream(10), 2, {}, kvx::SymbolButton, "b", {}, {}));
    // Two bitmaps are needed: the first entry introduces the class by name, and only the second
    // can refer back to it.
    ASSERT_TRUE(doc->AddBitmapMedia(SizedStream(10), 3, 1, "", {}));
    ASSERT_TRUE(doc->AddBitmapMedia(SizedStream(10), 4, 1, "", {}));
    doc->Contents().docProps.AddPlayerProps(8);

    // The reference is searched for together with the whole first entry, so it must follow that
    // entry directly. Classes and objects share one numbering: the page class takes 1, the page
    // and two symbols 2 to 4, and CMediaBits 5, hence 0x8005, stored low byte first.
    FlaStream first;
    doc->Contents().bitmaps[0]->Write(first, {});
    ByteVector between = first.Bytes();
    between.insert(between.end(), {0x05, 0x80, 0x06});  // 0x8001 + 3 + 1, then the next entry's version byte
    const ByteVector bytes = Written(doc->Contents(), false);
    EXPECT_TRUE(Holds(bytes, between));
    EXPECT_TRUE(Holds(bytes, Ascii("CMediaBits")));
    EXPECT_FALSE(Holds(bytes, Ascii("CMediaSound")));
    // The property names are UTF-16 from version 7 on.
    EXPECT_TRUE(Holds(bytes, Utf16("Vector::Version")));
}

TEST(FlaContents, SwatchBlockSizesFollowTheTargetVersion)
{
    struct Case {
        int version;
        size_t blockBytes;
    };
    // 252 solid swatches and 251 references: 3,778; the gradient part 389 or 445.
    const Case cases[] = {{5, 0}, {6, 4167}, {7, 4167}, {8, 3778 + 445}, {9, 3778 + 445}, {10, 3778 + 1 + 445}, {11, 0}};
    // A solid swatch takes 13 bytes and a reference 2, so 252 * 13 + 251 * 2 = 3,778. For version
    // 6 the block is 3,778 + 389 = 4,167. Versions 5 and 11 write no block, leaving just the 15
    // bytes that come before it.
    for (const Case& c : cases) {
        FlaStream out;
        kvx::WriteColorSwatches(out, c.version, 0x8003);
        EXPECT_EQ(out.Size(), 4 + 2 + 9 + c.blockBytes) << c.version;
    }
}

TEST(FlaContents, SwatchesCarryTheClassReferenceAndTheGridColours)
{
    FlaStream v4;
    kvx::WriteColorSwatches(v4, 8, 0x8009);
    const ByteVector& b = v4.Bytes();
    // The swatches start after the 4 + 2 + 9 leading bytes. Each one with its class reference then
    // spans 13 + 2 = 15 bytes, which is the stride used below.
    const size_t start = 15;
    // Black, the key colour 000000, black, then web colours 000000, 003300 …
    EXPECT_EQ(ByteVector(b.begin() + start, b.begin() + start + 15),
              (ByteVector{4, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x80}));
    // The fifth swatch (003300): hue 80, saturation 239, lightness 24.
    const size_t fifth = start + 4 * 15;
    // Hue, saturation and lightness are little-endian words. Green's 120 of 360 degrees becomes 80
    // on a scale of 240, and 0x33 with two zero channels gives a lightness of 51 / 2 / 255 * 240 =
    // 24.
    EXPECT_EQ(ByteVector(b.begin() + fifth, b.begin() + fifth + 13),
              (ByteVector{4, 0x00, 0x33, 0x00, 0xFF, 0, 0, 80, 0, 239, 0, 24, 0}));

    FlaStream v3;
    kvx::WriteColorSwatches(v3, 6, 0x8003);
    // The version-3 row starts with its key colour; row 5's is white.
    const size_t row5 = start + 5 * 21 * 15;
    // The leading byte is 3 here and 4 for version 8. A row holds 21 swatches, so 252 make 12
    // rows, and five of them are skipped. White has no hue or saturation and the full lightness of
    // 240.
    EXPECT_EQ(ByteVector(v3.Bytes().begin() + row5, v3.Bytes().begin() + row5 + 13),
              (ByteVector{3, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 240, 0}));
}

TEST(FlaContents, SymbolsGoToTheFolderOfTheirLeadingPath)
{
    auto doc = Document();
    kvx::CFlaContents& contents = doc->Contents();
    contents.libraryFolders = true;
    // "Butt" is a prefix of "Buttons" and is added first, so a lookup that compared only leading
    // characters would put "Buttons/Play" in the wrong folder. Only the part before the first
    // slash counts: "Butt/Buttons/x" goes to "Butt", and "Buttonsmith", having no slash, falls
    // back to the folder for its kind.
    contents.AddFolder("Butt");
    contents.AddFolder("Buttons");
    ASSERT_TRUE(doc->AddPage(SizedStream(1), 0, ""));
    ASSERT_TRUE(doc->AddSymbol(SizedStream(1), 1, {}, kvx::SymbolButton, "Buttons/Play", {}, {}));
    ASSERT_TRUE(doc->AddSymbol(SizedStream(1), 2, {}, kvx::SymbolMovieClip, "Buttonsmith", {}, {}));
    ASSERT_TRUE(doc->AddSymbol(SizedStream(1), 30, {}, kvx::SymbolGraphic, "Butt/Buttons/x", {}, {}));
    EXPECT_EQ(contents.folders[7].id, 17);
    EXPECT_EQ(contents.folders[8].id, 19);
    EXPECT_EQ(contents.SymbolFolder(*contents.symbols[0], false).id, 19);
    // Passing true moves the folder id up by 30, which is the id of the third symbol, both the
    // highest and the last added.
    EXPECT_EQ(contents.SymbolFolder(*contents.symbols[0], true).id, 19 + 30);
    EXPECT_EQ(contents.SymbolFolder(*contents.symbols[1], false).id, 7);  // the movie clip folder
    EXPECT_EQ(contents.SymbolFolder(*contents.symbols[2], false).id, 17);
    EXPECT_EQ(contents.SymbolFolder(*contents.symbols[0], false).time, kClock);

    // With folders off the id is 0, and the shift is not applied to it either.
    contents.libraryFolders = false;
    EXPECT_EQ(contents.SymbolFolder(*contents.symbols[0], true).id, 0);
}

TEST(FlaContents, PassesAgreeInSizeAndWritingChangesNothing)
{
    for (const int version : {6, 7, 8, 9, 10, 11}) {
        const kvx::ScopedFlaTargetVersion scoped(version);
        auto doc = Document();
        kvx::CFlaContents& contents = doc->Contents();
        contents.libraryFolders = true;
        contents.AddFolder("Arial_Bold");
        ASSERT_TRUE(doc->AddPage(SizedStream(1), 0, ""));
        ASSERT_TRUE(doc->AddSymbol(SizedStream(1), 12, {}, kvx::SymbolMovieClip, "Arial_Bold/glyphs", {}, {}));
        ASSERT_TRUE(doc->AddSoundMedia(SizedStream(1), 13, 10, 400, 0, 0, "", {}));
        ASSERT_TRUE(doc->AddFontItem(14, "Arial", "Arial", 240, 1, 0, 0, {}));
        contents.docProps.AddActionScriptProps(3);
        contents.docProps.AddPlayerProps(version);

        FlaStream finalPass;
        // Write returns the size before padding in both modes, which is what lets the two passes
        // be compared.
        const size_t measured = contents.Write(finalPass, true);
        const ByteVector first = finalPass.Bytes();
        EXPECT_EQ(Written(contents, true), first) << version;
        FlaStream measuringPass;
        EXPECT_EQ(contents.Write(measuringPass, false), measured) << version;
        const ByteVector measuring = Written(contents, false);
        ASSERT_EQ(measuring.size(), measured);
        // Rounds up to whole blocks of 512: a measured size of 1,000 gives 1,024, and exactly
        // 1,024 stays as it is.
        EXPECT_EQ(first.size(), (measured + 511) / 512 * 512) << version;
        EXPECT_TRUE(std::all_of(first.begin() + measured, first.end(), [](uint8_t b) { return b == 0; }));
        // Without library folders nothing but the padding tells the passes apart.
        contents.libraryFolders = false;
        // The same document is written again with folders off, where the unpadded bytes, not just
        // their count, must match between the passes.
        const ByteVector plain = Written(contents, true);
        const ByteVector plainMeasuring = Written(contents, false);
        ASSERT_LE(plainMeasuring.size(), plain.size());
        EXPECT_EQ(ByteVector(plain.begin(), plain.begin() + plainMeasuring.size()), plainMeasuring) << version;
    }
}

} // namespace

} // namespace kvx
