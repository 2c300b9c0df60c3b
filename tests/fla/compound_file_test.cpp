/*
 * Builds compound files in memory and checks them from three sides: the computed layout, the raw
 * bytes at known offsets, and the streams that independent readers get back. SeededStream supplies
 * reproducible contents, Built joins the pieces, and Int32At with SectorOffset looks into the
 * result. Layout numbers, start sectors and sibling links are read after Build or Layout has run,
 * as these fill them in. The read-back fixture writes one document with many stream sizes and
 * shares it among its tests.
 */
#include "compound_readers.h"

#include "fla/compound_file.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "fla_test_bytes.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::ByteVector;
using test::fla::kClock;
using test::fla::Document;

// Byte i is seed + 7i modulo 256, so seed 1 gives 1, 8, 15 and so on. Equal arguments give equal
// bytes, which lets a test rebuild the expected contents after the stream itself was moved into
// the document.
std::unique_ptr<CFlaStreamData> SeededStream(size_t size, uint8_t seed)
{
    auto stream = std::make_unique<CFlaStreamData>();
    for (size_t i = 0; i < size; ++i) stream->data.push_back(uint8_t(seed + i * 7));
    return stream;
}

// The document's bytes joined, as Save writes them.
std::string Built(CFlaCompoundFile& doc, ByteVector& file)
{
    // The pieces are views, not copies, so they are joined here while the document is still alive.
    // The returned text is empty on success.
    std::vector<std::span<const uint8_t>> pieces;
    std::string why = doc.Build(pieces);
    file.clear();
    for (const auto piece : pieces) file.insert(file.end(), piece.begin(), piece.end());
    return why;
}

int32_t Int32At(const ByteVector& file, size_t offset)
{
    // Little-endian. The bytes are widened to unsigned before shifting so that a high top byte
    // does not shift into a sign bit; the caller keeps offset + 3 inside the file.
    return int32_t(uint32_t(file[offset]) | uint32_t(file[offset + 1]) << 8 | uint32_t(file[offset + 2]) << 16 |
                   uint32_t(file[offset + 3]) << 24);
}

// Sector n starts at 512 (n + 1).
size_t SectorOffset(int32_t sector) { return 512 * (size_t(sector) + 1); }

// The streams take 16 mini sectors (1000 bytes) and 32 (2000 bytes) of 64 bytes each, 48 in all or
// 3072 bytes, which fill 6 regular sectors. Sectors run: 0 and 1 filler, 2 directory, 3 FAT, 4
// mini FAT, 5 to 10 mini stream, 11 to 20 Contents. With the 512-byte header that makes 22 blocks.
TEST(FlaCompoundLayout, PageSymbolAndLargeContentsGiveTheKnownSectors)
{
    // At version 6 this Contents needs ten sectors (4609 to 5120 bytes).
    const kvx::ScopedFlaTargetVersion version(6);
    auto doc = Document();
    ASSERT_TRUE(doc->AddPage(SeededStream(1000, 1), 0, ""));
    ASSERT_TRUE(doc->AddSymbol(SeededStream(2000, 2), 1, {}, kvx::SymbolGraphic, "", {}, {}));
    kvx::FlaStream measuring;
    const size_t contents = doc->Contents().Write(measuring, false);
    // Guards the premise of the test: more than nine sectors and at most ten. If the Contents
    // changes size, this fails before the sector numbers do.
    ASSERT_GT(contents, 4608u);
    ASSERT_LE(contents, 5120u);

    ByteVector file;
    ASSERT_EQ(Built(*doc, file), "");
    const kvx::CFlaLayout& layout = doc->GetLayout();
    EXPECT_EQ(file.size(), 22u * 512);
    EXPECT_EQ(layout.directorySectors, 1u);
    EXPECT_EQ(layout.miniSectors, 48u);
    EXPECT_EQ(layout.miniStreamSectors, 6u);
    EXPECT_EQ(layout.fatSectors, 1u);
    EXPECT_EQ(layout.contentsSectors, 10u);
    EXPECT_EQ(Int32At(file, 48), 2);  // directory
    EXPECT_EQ(layout.fatSectorNumbers, std::vector<int32_t>{3});
    EXPECT_EQ(Int32At(file, 76), 3);
    EXPECT_EQ(Int32At(file, 60), 4);  // mini FAT
    EXPECT_EQ(doc->RootEntry().startSector, 5);
    EXPECT_EQ(doc->RootEntry().size, 3072u);
    EXPECT_EQ(doc->ContentsEntry().startSector, 11);
    EXPECT_EQ(doc->ContentsEntry().size, contents);
    // Entry 20 of the FAT belongs to the last Contents sector and so ends that chain.
    EXPECT_EQ(Int32At(file, SectorOffset(3) + 4 * 20), kvx::kEndOfChain);
    // Filler sectors 0 and 1.
    EXPECT_EQ(Int32At(file, SectorOffset(0)), -2);
    // FAT entries 0 and 1 are marked free although both sectors take up space in the file.
    EXPECT_EQ(Int32At(file, SectorOffset(3)), -1);
    EXPECT_EQ(Int32At(file, SectorOffset(3) + 4), -1);
}

TEST(FlaCompoundLayout, FatCountsReachTheirFixedPoint)
{
    struct Case {
        uint64_t base;
        uint64_t fat;
        uint64_t difat;
    };
    // A FAT sector maps 128 sectors, and FAT and DIFAT sectors must be mapped too. For 12000, 94
    // sectors map 12032, short of 12094, while 95 map 12160, enough for 12095. The header lists
    // 109 FAT sectors and a DIFAT sector 127 more, so 237 leave 128 over and need two.
    const Case cases[] = {{20, 1, 0}, {12000, 95, 0}, {13900, 110, 1}, {13800, 109, 0}, {30000, 237, 2}};
    for (const Case& c : cases) {
        const kvx::FatSectorCount count = kvx::CountFatSectors(c.base);
        EXPECT_EQ(count.fat, c.fat) << c.base;
        EXPECT_EQ(count.difat, c.difat) << c.base;
    }
}

TEST(FlaCompoundLayout, StreamsFromTheCutoffOnUseRegularSectors)
{
    auto doc = Document();
    // One byte below the cutoff: 4095 bytes take 64 mini sectors. The symbol's 4096 bytes take 8
    // regular sectors.
    ASSERT_TRUE(doc->AddPage(SeededStream(4095, 1), 0, ""));
    ASSERT_TRUE(doc->AddSymbol(SeededStream(4096, 2), 1, {}, kvx::SymbolGraphic, "", {}, {}));
    ByteVector file;
    ASSERT_EQ(Built(*doc, file), "");
    // Entry 0 is the root and 1 the Contents, so the page is entry 2 and the symbol entry 3.
    const auto& dir = doc->Directory();
    EXPECT_EQ(dir[2]->startSector, 0);  // the first mini sector
    EXPECT_EQ(doc->GetLayout().miniSectors, 64u);
    EXPECT_EQ(doc->GetLayout().bigStreamSectors, 8u);
    EXPECT_EQ(ByteVector(file.begin() + SectorOffset(dir[3]->startSector),
                    file.begin() + SectorOffset(dir[3]->startSector) + 4096),
              SeededStream(4096, 2)->data);
}

TEST(FlaCompoundLayout, ShortContentsGoesToTheMiniStream)
{
    // Above version 10 there is no swatch block and the Contents is short.
    const kvx::ScopedFlaTargetVersion version(11);
    auto doc = Document();
    ASSERT_TRUE(doc->AddPage(SeededStream(100, 1), 0, ""));
    ByteVector file;
    ASSERT_EQ(Built(*doc, file), "");
    ASSERT_LT(doc->ContentsEntry().size, CFlaCompoundFile::kMiniStreamCutoff);
    EXPECT_EQ(doc->GetLayout().contentsSectors, 0u);
    // For a stream this short the start counts mini sectors, not regular ones. The page's 100
    // bytes fill numbers 0 and 1.
    EXPECT_EQ(doc->ContentsEntry().startSector, 2);  // after the page's two mini sectors
}

TEST(FlaCompoundDirectory, EntriesFormOneDescendingChain)
{
    auto doc = Document();
    ASSERT_TRUE(doc->AddPage(SeededStream(10, 1), 0, ""));
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(doc->AddSymbol(SeededStream(10, 2), uint16_t(i), {}, kvx::SymbolGraphic, "", {}, {}));
    ASSERT_EQ(doc->Layout(), "");
    const auto& dir = doc->Directory();
    std::vector<std::string> chain;
    // The root's child is the greatest name and each left link leads to the next smaller one.
    // Names compare by length first, so "Symbol 10" comes before "Symbol 9", and "Page 1" is last.
    for (int32_t at = dir[0]->child; at != kvx::kNoSector; at = dir[at]->leftSibling) {
        chain.emplace_back(dir[at]->Name().begin(), dir[at]->Name().end());
        EXPECT_EQ(dir[at]->rightSibling, kvx::kNoSector);
        // Stops the walk if the links form a loop.
        ASSERT_LT(chain.size(), dir.size());
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"Symbol 10", "Symbol 9", "Symbol 8", "Symbol 7", "Symbol 6",
                                               "Symbol 5", "Symbol 4", "Symbol 3", "Symbol 2", "Symbol 1",
                                               "Contents", "Page 1"}));
}

TEST(FlaCompoundDirectory, MediaSortByLengthThenName)
{
    auto doc = Document();
    ASSERT_TRUE(doc->AddPage(SeededStream(10, 1), 0, ""));
    ASSERT_TRUE(doc->AddSymbol(SeededStream(10, 2), 1, {}, kvx::SymbolGraphic, "", {}, {}));
    for (int i = 1; i <= 10; ++i) ASSERT_TRUE(doc->AddVideoMedia(SeededStream(10, 3), uint16_t(i + 1), "", {}));
    ASSERT_EQ(doc->Layout(), "");
    const auto& dir = doc->Directory();
    std::vector<std::string> chain;
    for (int32_t at = dir[0]->child; at != kvx::kNoSector; at = dir[at]->leftSibling)
        chain.emplace_back(dir[at]->Name().begin(), dir[at]->Name().end());
    ASSERT_EQ(chain.size(), 13u);
    // "Symbol 1", "Media 10" and "Contents" have eight characters each and so are ordered by
    // letter, S, M, C. "Media 9" has seven and follows them.
    EXPECT_EQ(std::vector<std::string>(chain.begin(), chain.begin() + 4),
              (std::vector<std::string>{"Symbol 1", "Media 10", "Contents", "Media 9"}));
    EXPECT_EQ(chain.back(), "Page 1");
}

TEST(FlaCompoundDirectory, NameLengthsCountTheTerminator)
{
    // Lengths are in bytes of two-byte units with the terminator: "Root Entry" has 10 characters,
    // so (10 + 1) * 2 = 22.
    EXPECT_EQ(kvx::MakeRootEntry()->NameLength(), 22);
    EXPECT_EQ(kvx::MakeContentsEntry()->NameLength(), 18);
    EXPECT_EQ(kvx::MakePageEntry(1, 2)->NameLength(), 14);
    EXPECT_EQ(kvx::MakeSymbolEntry(10, 3)->NameLength(), 20);
    EXPECT_EQ(kvx::MakeMediaEntry(100, 4)->NameLength(), 20);
    // 31 units and the NUL fill the 64-byte field.
    const kvx::CFlaDirEntry longName(std::string(40, 'n'), 3);
    EXPECT_EQ(longName.Name().size(), 31u);
    EXPECT_EQ(longName.NameLength(), 64);
}

// Stream names count up per kind in the order of adding and ignore the symbol ids: id 4 becomes
// "Symbol 1". Bitmaps and sounds share the Media count. A page's given name is dropped for "Scene
// 1", and an empty symbol name falls back to the stream's name.
TEST(FlaCompoundRegistry, NumbersAndIndexesFollowTheAddOrder)
{
    auto doc = Document();
    ASSERT_NE(doc->AddPage(SeededStream(10, 1), 0, "ignored"), nullptr);
    ASSERT_TRUE(doc->AddSymbol(SeededStream(10, 2), 4, {}, kvx::SymbolMovieClip, "", {}, {}));
    ASSERT_TRUE(doc->AddBitmapMedia(SeededStream(10'016, 3), 7, 0, "photo", {}));
    ASSERT_NE(doc->AddSoundMedia(SeededStream(10, 4), 5, 0x2F, 100, 8, 2, "", {}), nullptr);
    ASSERT_TRUE(doc->AddFontItem(9, "font", "Arial", 240, 1, 0, 0, {}));
    const auto& dir = doc->Directory();
    // Root, Contents, page, symbol, bitmap and sound; the font adds no entry.
    ASSERT_EQ(dir.size(), 6u);
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"Page 1", 2}, {"Symbol 1", 3}, {"Media 1", 4}, {"Media 2", 5}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::string(dir[i + 2]->Name().begin(), dir[i + 2]->Name().end()), expected[i].first);
        EXPECT_EQ(dir[i + 2]->index, expected[i].second);
    }
    const kvx::CFlaContents& contents = doc->Contents();
    EXPECT_EQ(contents.pages[0]->displayName, "Scene 1");
    EXPECT_EQ(contents.symbols[0]->displayName, "Symbol 1");
    EXPECT_EQ(contents.symbols[0]->libraryItemName, "Symbol 1");
    // The recorded length is 16 bytes less than the stream's 10,016.
    EXPECT_EQ(contents.bitmaps[0]->jpegDataLength, 10'000);
    EXPECT_EQ(contents.bitmaps[0]->displayName, "photo");
    EXPECT_EQ(contents.movieClipSymbols, 1);
    // Fonts have no stream and do not raise the highest id.
    EXPECT_EQ(contents.highestSymbolId, 7);
    // Adding alone computes no layout, so the counts are still zero.
    EXPECT_EQ(doc->GetLayout().miniSectors, 0u);
}

TEST(FlaCompoundRegistry, CountsBeyondSixteenBitsAreRefused)
{
    auto doc = Document();
    ASSERT_TRUE(doc->AddPage(SeededStream(0, 1), 0, ""));
    for (int i = 0; i < CFlaCompoundFile::kMaxCount; ++i)
        ASSERT_TRUE(doc->AddSymbol(SeededStream(0, 0), 1, {}, kvx::SymbolGraphic, "s", {}, {}));
    // The refused symbol leaves the list at its full size and sets the error text. The additions
    // of other kinds below are then refused as well, although their own counts are far from full.
    EXPECT_FALSE(doc->AddSymbol(SeededStream(0, 0), 1, {}, kvx::SymbolGraphic, "s", {}, {}));
    EXPECT_NE(doc->Error().find("more than 65,535 symbols"), std::string::npos) << doc->Error();
    EXPECT_EQ(doc->Contents().symbols.size(), size_t(CFlaCompoundFile::kMaxCount));
    EXPECT_FALSE(doc->AddVideoMedia(SeededStream(0, 0), 0xFFFF, "", {}));
    EXPECT_FALSE(doc->AddPage(SeededStream(0, 0), 0, ""));
}

TEST(FlaCompoundSave, UnwritableTargetReportsAndLeavesNothing)
{
    auto doc = Document();
    ASSERT_TRUE(doc->AddPage(SeededStream(10, 1), 0, ""));
    EXPECT_NE(doc->Save("/proc/korvex-no-such-folder/movie.fla"), "");

    // A folder in the target's place: the temporary file beside it must go.
    test::ScratchDir dir;
    fs::create_directory(dir / "movie.fla");
    EXPECT_NE(doc->Save((dir / "movie.fla").string()), "");
    // Counts what the folder holds: the one entry is the directory made above, so nothing was left
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_directory(dir / "movie.fla"));
}

// Streams of every size class: empty, inside one mini sector, exactly at
// its edge, just under and at the cutoff, and several regular sectors.
class FlaCompoundReadBack : public ::testing::Test {
protected:
    // Adds nine streams, which with the root and the Contents make the eleven directory entries
    // that the free-slot test relies on. The file is built before the expected map is filled.
    void SetUp() override
    {
        const kvx::ScopedFlaTargetVersion version(10);
        doc = Document();
        ASSERT_TRUE(doc->AddPage(SeededStream(346, 1), 0, ""));
        // In order: no sector, a partly used mini sector, one exactly full, 64 mini sectors, 8
        // regular sectors, and 18 with the last partly used.
        const size_t sizes[] = {0, 1, 64, 4095, 4096, 9000};
        for (size_t i = 0; i < std::size(sizes); ++i)
            ASSERT_TRUE(doc->AddSymbol(SeededStream(sizes[i], uint8_t(i)), uint16_t(i + 1), {}, kvx::SymbolGraphic, "", {},
                                       {}));
        ASSERT_TRUE(doc->AddBitmapMedia(SeededStream(700, 9), 8, 1, "", {}));
        ASSERT_TRUE(doc->AddVideoMedia(SeededStream(5000, 10), 9, "", {}));
        ByteVector file;
        ASSERT_EQ(Built(*doc, file), "");
        path = test::fla::WriteDocument(dir.path(), file);
        FlaStreamsAdded();
    }

    void FlaStreamsAdded()
    {
        // Generated afresh from the same sizes and seeds, not taken from the document, so a stream
        // altered while building would show.
        expected["Page 1"] = SeededStream(346, 1)->data;
        const size_t sizes[] = {0, 1, 64, 4095, 4096, 9000};
        for (size_t i = 0; i < std::size(sizes); ++i)
            expected["Symbol " + std::to_string(i + 1)] = SeededStream(sizes[i], uint8_t(i))->data;
        expected["Media 1"] = SeededStream(700, 9)->data;
        expected["Media 2"] = SeededStream(5000, 10)->data;
        // The bytes of the Contents depend on the target version, so it is written here under the
        // same version 10 as the file.
        const kvx::ScopedFlaTargetVersion version(10);
        kvx::FlaStream contents;
        doc->Contents().Write(contents, false);
        expected["Contents"] = contents.Bytes();
    }

    test::ScratchDir dir;
    std::unique_ptr<CFlaCompoundFile> doc;
    fs::path path;
    test::fla::Streams expected;
};

TEST_F(FlaCompoundReadBack, GsfReadsEveryStreamAsAdded)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const test::fla::ReadBack back = test::fla::ReadWithGsf(path);
    ASSERT_TRUE(back.ok) << back.error;
    // Compares the whole map, so a surplus or misnamed stream fails just like wrong bytes.
    EXPECT_EQ(back.streams, expected);
}

TEST_F(FlaCompoundReadBack, CfbReadsEveryStreamAsAdded)
{
    if (const std::string missing = test::fla::CfbMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const test::fla::ReadBack back = test::fla::ReadWithCfb(path);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.streams, expected);
}

// Eleven entries leave one slot of the third directory sector unused: it
// is a free entry (zeroes, links to no entry), not one with a garbage name.
TEST_F(FlaCompoundReadBack, TheUnusedDirectorySlotIsAFreeEntryWithoutAName)
{
    ASSERT_EQ(doc->Directory().size(), 11u);
    const ByteVector file = test::ReadBytes(path);
    // A directory sector holds four 128-byte entries. Slot 11 is the last of the third sector,
    // 1408 bytes after the directory's start, which works because its sectors lie next to each
    // other.
    const size_t slot = SectorOffset(Int32At(file, 48)) + 11 * 128;
    ASSERT_LE(slot + 128, file.size());
    ByteVector free(128, 0);
    // Bytes 68 to 79 are the left, right and child links; all bits set means no entry.
    std::fill(free.begin() + 68, free.begin() + 80, 0xFF);
    EXPECT_EQ(ByteVector(file.begin() + slot, file.begin() + slot + 128), free);

    // The skip comes after the byte comparison, so that part runs without the cfb module too.
    if (const std::string missing = test::fla::CfbMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const test::fla::ReadBack back = test::fla::ReadWithCfb(path);
    ASSERT_TRUE(back.ok) << back.error;
    // cfb lists a free entry as a path without a name, as it does in the
    // authoring tool's own documents.
    std::vector<std::string> listed = {"Root Entry/", "/"};
    for (const auto& [name, bytes] : expected) listed.push_back("Root Entry/" + name);
    std::vector<std::string> entries = back.entries;
    // The reader's order does not matter here, so both lists are sorted before comparing.
    std::sort(entries.begin(), entries.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(entries, listed);
}

TEST(FlaCompoundLargeFile, MoreThan109FatSectorsUseADifatSector)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    auto doc = Document();
    ASSERT_TRUE(doc->AddPage(SeededStream(100, 1), 0, ""));
    // 14,000 sectors of one symbol: the FAT needs more than 109 sectors.
    ASSERT_TRUE(doc->AddSymbol(SeededStream(14'000 * 512, 3), 1, {}, kvx::SymbolGraphic, "", {}, {}));
    ByteVector file;
    ASSERT_EQ(Built(*doc, file), "");
    const kvx::CFlaLayout& layout = doc->GetLayout();
    ASSERT_GT(layout.fatSectors, 109u);
    ASSERT_EQ(layout.difatSectors, 1u);
    const int32_t difat = layout.firstDifatSector;
    // The DIFAT sector follows the two filler sectors, the directory and the FAT.
    EXPECT_EQ(difat, int32_t(layout.directorySectors + 2 + layout.fatSectors));
    EXPECT_EQ(Int32At(file, 68), difat);
    EXPECT_EQ(Int32At(file, 72), 1);
    // The header's table starts at byte 76 and holds 109 numbers. Its last, index 108, sits at
    // 508, and the FAT sector with index 109 is the first number in the DIFAT sector.
    EXPECT_EQ(Int32At(file, 76 + 4 * 108), layout.fatSectorNumbers[108]);
    EXPECT_EQ(Int32At(file, SectorOffset(difat)), layout.fatSectorNumbers[109]);
    // The last four bytes of a DIFAT sector link to the next one; here there is none.
    EXPECT_EQ(Int32At(file, SectorOffset(difat) + 508), kvx::kEndOfChain);

    test::ScratchDir dir;
    const fs::path path = test::fla::WriteDocument(dir.path(), file);
    const test::CommandResult cat = test::RunCommand("/usr/bin/gsf", {"cat", path.string(), "Symbol 1"});
    ASSERT_EQ(cat.exitCode, 0) << cat.err;
    EXPECT_TRUE(ByteVector(cat.out.begin(), cat.out.end()) == SeededStream(14'000 * 512, 3)->data);
}

} // namespace

} // namespace kvx
