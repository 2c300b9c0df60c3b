/*
 * Checks the records that name things in a movie: exported and imported assets, symbol classes,
 * scenes and frame labels, along with the variable-length integer that the last two use. Much of
 * it concerns counts that disagree with the bytes present. A list ends at its count or at the end
 * of the record, whichever comes first, so a large count costs no more than the entries really
 * held.
 */
#include "swf/records/asset_records.h"

#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include "read_cases.h"
#include "round_trip.h"

namespace kvx {

namespace {


TEST(AssetRecords, ExportAndImport_EndWithTheirCountOrTheRecord)
{
    // A count of 9 with one entry behind it yields that one entry, and a count of 1 with two
    // behind it leaves the second unread.
    test::ExpectReads<kvx::ExportAssetsRecord>(
        {
            {"two entries", 6, {2, 0, 5, 0, 'A', 0, 7, 0, 'B', 0}, {{{5, "A"}, {7, "B"}}}},
            {"a count past the record", 6, {9, 0, 5, 0, 'A', 0}, {{{5, "A"}}}},
            {"a count short of the record", 6, {1, 0, 5, 0, 'A', 0, 7, 0, 'B', 0}, {{{5, "A"}}}},
        },
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadExportAssets(in); });
    test::ExpectReads<kvx::ImportAssetsRecord>(
        {
            {"ImportAssets", 6, {'u', 0, 1, 0, 9, 0, 'A', 0}, {"u", 0, {{9, "A"}}}},
            {"ImportAssets2", 8, {'u', 0, 1, 0, 1, 0, 9, 0, 'A', 0}, {"u", 1, {{9, "A"}}}},
        },
        [](kvx::RecordReader& in, uint8_t version) {
            // The version column picks the tag code here. The second form has two more bytes
            // between the URL and the entry count, so reading with the wrong code would shift the
            // entries.
            return kvx::ReadImportAssets(in, version >= 8 ? TagCode::ImportAssets2 : TagCode::ImportAssets);
        });
}

TEST(AssetRecords, SymbolClass_KeepsTheCountItClaims)
{
    // The claimed count is a field apart from the entries: 0x60, 0xEA is 60000 and stays so with
    // one symbol held. In the cut case the missing high byte of the id reads as 0, giving id 3
    // with an empty name, and no second entry is made up.
    test::ExpectReads<kvx::SymbolClassRecord>(
        {
            {"two symbols", 9, {2, 0, 0, 0, 'M', 0, 4, 0, 'a', '.', 'B', 0}, {2, {{0, "M"}, {4, "a.B"}}}},
            {"60000 claimed, one held", 9, {0x60, 0xEA, 3, 0, 'O', 0}, {60000, {{3, "O"}}}},
            {"an id cut by the end", 9, {2, 0, 3}, {2, {{3, ""}}}},
        },
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadSymbolClass(in); });
}

TEST(AssetRecords, ExportAndSymbolClass_RoundTrip)
{
    // An empty list is still written with its 16-bit count of 0.
    test::ExpectRoundTrips<kvx::ExportAssetsRecord>(
        {{"two entries", 6, {{{5, "A"}, {7, "p.B"}}}, {2, 0, 5, 0, 'A', 0, 7, 0, 'p', '.', 'B', 0}},
         {"none", 6, {}, {0, 0}}},
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadExportAssets(in); },
        [](FBitStream& out, const kvx::ExportAssetsRecord& r, uint8_t) { kvx::WriteExportAssets(out, r); });
    test::ExpectRoundTrips<kvx::SymbolClassRecord>(
        {{"two symbols", 9, {2, {{0, "M"}, {4, "a.B"}}}, {2, 0, 0, 0, 'M', 0, 4, 0, 'a', '.', 'B', 0}}},
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadSymbolClass(in); },
        [](FBitStream& out, const kvx::SymbolClassRecord& r, uint8_t) { kvx::WriteSymbolClass(out, r); });
}

TEST(AssetRecords, EncodedU32_TakesSevenBitsAByte_FiveBytesAtMost)
{
    // The low seven bits come first and the top bit says that another byte follows: 0x80, 0x01 is
    // 0 + (1 << 7) = 128. A fifth byte ends the number even if its top bit is set, so the sixth in
    // the table stays unread.
    const struct {
        std::vector<uint8_t> bytes;
        uint32_t value;
        uint64_t taken;
    } cases[] = {
        {{0x00}, 0, 1},
        {{0x7F, 0xFF}, 127, 1},
        {{0x80, 0x01}, 128, 2},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFF, 5},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 0xFFFFFFFF, 5},
        {{0x81}, 1, 2},  // past the end: zeros
    };
    for (const auto& c : cases) {
        kvx::RecordReader in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(in.EncodedU32(), c.value);
        // The position also counts bytes asked for past the end, which is why the lone 0x81 ends
        // at 2.
        EXPECT_EQ(in.Position(), c.taken);
    }
}

TEST(AssetRecords, ScenesAndFrameLabels_EndWithTheirCountsOrTheRecord)
{
    // Label frames use the same encoding, so 0x80, 0x01 puts "b" at frame 128. With the large
    // scene count, the label count lies past the end and reads as 0, leaving that list empty.
    test::ExpectReads<kvx::DefineSceneAndFrameLabelDataRecord>(
        {
            {"a scene and two labels", 9, {1, 0, 'S', 0, 2, 0, 'a', 0, 0x80, 0x01, 'b', 0},
             {{{0, "S"}}, {{0, "a"}, {128, "b"}}}},
            // A count of 2^32 - 1 with nothing behind it.
            {"hostile counts", 9, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 3, 'S', 0}, {{{3, "S"}}, {}}},
        },
        [](kvx::RecordReader& in, uint8_t) { return kvx::ReadDefineSceneAndFrameLabelData(in); });
}

} // namespace

} // namespace kvx
