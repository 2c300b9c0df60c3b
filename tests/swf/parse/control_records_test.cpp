/*
 * Parses small hand-made movies and checks what the control tags leave behind: a record with
 * properties, a change to the character they name, a setting on the parser, or nothing.
 * Definitions come first in a movie, since exports, grids and placements refer to them by id. The
 * outcome is then read through ParsedMovie, by tag code and position for records and by number for
 * frames, and PropertiesOf gives a record's descriptions in order.
 */
#include "parsed_movie.h"
#include "swf/records/tag_code.h"
#include "record_views.h"
#include "placement_bytes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ParsedMovie;
using test::Properties;
using test::PropertiesOf;
using test::SwfFixtureBuilder;


// Starts a movie with one DefineBinaryData per id, the simplest characters for later tags to refer
// to. The caller adds its own tags and has to close the movie with ShowFrame and End.
SwfFixtureBuilder WithBinaryData(std::initializer_list<uint16_t> ids)
{
    SwfFixtureBuilder movie;
    for (const uint16_t id : ids) movie.Tag(TagCode::DefineBinaryData, test::BinaryDataBody(id));
    return movie;
}

// One tag exports two characters but makes one record, so its name and sequence hold the last
// pair, B and 7, while the properties list both pairs. Each character gets its own export name.
TEST(ControlRecords, ExportAssets_NamesEveryCharacter_TheRecordKeepsTheLast)
{
    SwfFixtureBuilder movie = WithBinaryData({5, 7});
    movie.Tag(TagCode::ExportAssets, Bytes().U16(2).U16(5).Str("A").U16(7).Str("B")).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    const CSWFTag* record = parsed.Record(TagCode::ExportAssets);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sequence, 7);
    EXPECT_EQ(record->name, "B");
    // Code 87 has no type word of its own: its tag name stands in.
    EXPECT_EQ(PropertiesOf(*record), (Properties{{"Export in first frame", "true"},
                                                 {"Export", "DefineBinaryData5 as \"A\""},
                                                 {"Export in first frame", "true"},
                                                 {"Export", "DefineBinaryData7 as \"B\""}}));
    EXPECT_EQ(parsed.parse.GetRoot()->FindById(5, false)->name, "A");
}

TEST(ControlRecords, ExportAssetsInsideASprite_IsNotInTheFirstFrame)
{
    SwfFixtureBuilder inner;
    inner.Tag(TagCode::ExportAssets, Bytes().U16(1).U16(5).Str("A")).ShowFrame().End();
    SwfFixtureBuilder movie = WithBinaryData({5});
    // Character 5 is placed in the first frame of the main timeline, yet the answer is false: what
    // counts is that the export tag sits inside the sprite.
    movie.Tag(TagCode::PlaceObject2, test::PlaceBody(test::NewCharacter(1, 5), 2));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(3, 1, inner.Records())).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.Record(TagCode::ExportAssets)->GetPropertyText("Export in first frame"), "false");
}

TEST(ControlRecords, ImportAssets_MakesOneRecordPerSymbol_NumberedAcrossRecords)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::ImportAssets, Bytes().Str("lib.swf").U16(1).U16(20).Str("Zero"));
    // ImportAssets2 has two more bytes between the URL and the count than ImportAssets. The
    // sequence runs on over both tags: the first import took 0, so these three get 1, 2 and 3.
    movie.Tag(TagCode::ImportAssets2,
              Bytes().Str("other.swf").U16(0).U16(3).U16(21).Str("One").U16(22).Str("Two").U16(23).Str("Three"));
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.Record(TagCode::ImportAssets)->sequence, 0);
    for (uint16_t i = 0; i < 3; ++i) {
        const CSWFTag* record = parsed.Record(TagCode::ImportAssets2, i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->characterId, 21 + i);
        EXPECT_EQ(record->sequence, 1 + i);
    }
    const CSWFTag& two = *parsed.Record(TagCode::ImportAssets2, 1);
    EXPECT_EQ(two.name, "Two");
    EXPECT_EQ(PropertiesOf(two), (Properties{{"From", "other.swf"}, {"Import", "Symbol 22 as \"Two\""}}));
    EXPECT_EQ(parsed.Record(TagCode::ImportAssets2, 3), nullptr);
}

// Byte 0xE9 is an accented e in the legacy code page and becomes C3 A9 in UTF-8. From version 6 on
// the bytes are kept as they are, even though a lone E9 is not valid UTF-8. The same text goes
// through labels, exports, imports, URLs and instance names, so that each reading path is covered.
TEST(ControlRecords, Version5Names_AreConvertedFromTheLegacyCodePage_Version6NamesKept)
{
    for (const uint8_t version : {5, 6}) {
        // Widened to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(version));
        const std::string raw = "caf\xE9";
        SwfFixtureBuilder movie = WithBinaryData({5});
        movie.Version(version).Tag(TagCode::FrameLabel, Bytes().Str(raw)).Tag(TagCode::ExportAssets, Bytes().U16(1).U16(5).Str(raw));
        movie.Tag(TagCode::ImportAssets, Bytes().Str(raw).U16(1).U16(9).Str(raw));
        test::Placement named = test::NewCharacter(1, 5);
        // The flag announces the name string in the tag, so both have to be set together.
        named.flags |= kPlaceHasName;
        named.name = raw;
        movie.Tag(TagCode::PlaceObject2, test::PlaceBody(named, 2));
        movie.ShowFrame().End();
        const ParsedMovie parsed(movie.Fws());
        ASSERT_TRUE(parsed.ok);
        const std::string expected = version == 5 ? "caf\xC3\xA9" : raw;
        EXPECT_EQ(*parsed.Frame(0).FindLabel(), expected);
        EXPECT_EQ(parsed.Record(TagCode::ExportAssets)->name, expected);
        EXPECT_EQ(parsed.Record(TagCode::ImportAssets)->name, expected);
        EXPECT_EQ(parsed.Record(TagCode::ImportAssets)->GetPropertyText("From"), expected);
        EXPECT_EQ(parsed.Frame(0).Characters().at(0).value->name, expected);
        ASSERT_EQ(parsed.parse.GetFrameLabels().size(), 1u);
        EXPECT_EQ(parsed.parse.GetFrameLabels()[0], &parsed.Frame(0));
    }
}

TEST(ControlRecords, FileAttributes_DescribeTheirFlags)
{
    SwfFixtureBuilder movie;
    // 0x19 is 0x01 + 0x08 + 0x10: network access, ActionScript 3.0 and metadata. The second tag
    // clears them all, and both records are kept.
    movie.Tag(TagCode::FileAttributes, Bytes().U32(0x19)).Tag(TagCode::FileAttributes, Bytes().U32(0)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(PropertiesOf(*parsed.Record(TagCode::FileAttributes, 0)),
              (Properties{{"Access", "network only"}, {"Has Metadata", "yes"}, {"Using Action Script 3.0", "yes"}}));
    EXPECT_EQ(PropertiesOf(*parsed.Record(TagCode::FileAttributes, 1)),
              (Properties{{"Access", "local files only"}, {"Has Metadata", "no"}, {"Using Action Script 3.0", "no"}}));
}

TEST(ControlRecords, ScalingGrid_IsDescribedOnItsCharacter_AndUnknownIdsLeaveNoTrace)
{
    SwfFixtureBuilder movie = WithBinaryData({5});
    // The rectangle is given as xmin, xmax, ymin, ymax but described as corner and size: 500 - 100
    // = 400 wide and 900 - 200 = 700 high. Neither grid tag becomes a child of the root.
    movie.Tag(TagCode::DefineScalingGrid, Bytes().U16(5).Raw(test::RectBytes(100, 500, 200, 900)));
    movie.Tag(TagCode::DefineScalingGrid, Bytes().U16(77).Raw(test::RectBytes(1, 2, 3, 4)));
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    const CSWFTag& target = *parsed.Record(TagCode::DefineBinaryData);
    EXPECT_TRUE(target.hasScalingGrid);
    EXPECT_EQ(target.scalingGrid, (kvx::TwipsRect{100, 500, 200, 900}));
    EXPECT_EQ(target.GetPropertyText("9-slice scaling grid"), "(100,200) [400 x 700]");
    EXPECT_EQ(parsed.Root().Children().size(), 1u);
}

TEST(ControlRecords, SymbolClass_ListsItsSymbols_UpToTheRecordEnd)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::SymbolClass, Bytes().U16(2).U16(0).Str("Main").U16(4).Str("a.Ball"));
    // The count claims 60000 symbols but the body holds one. Reading has to stop at the record end
    // without failing the movie, while the property still shows the count as stored.
    movie.Tag(TagCode::SymbolClass, Bytes().U16(60000).U16(3).Str("Only"));
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(PropertiesOf(*parsed.Record(TagCode::SymbolClass, 0)),
              (Properties{{"Symbols Count", "2"}, {"Main", "0"}, {"a.Ball", "4"}}));
    EXPECT_EQ(PropertiesOf(*parsed.Record(TagCode::SymbolClass, 1)), (Properties{{"Symbols Count", "60000"}, {"Only", "3"}}));
}

TEST(ControlRecords, MovieSettings_AndRecordsThatLeaveNothing)
{
    SwfFixtureBuilder movie = WithBinaryData({5});
    movie.Tag(TagCode::SetBackgroundColor, Bytes().U8(0x12).U8(0x34).U8(0x56)).Tag(TagCode::Protect);
    movie.Tag(TagCode::NameCharacter, Bytes().U16(5).Str("renamed"));
    movie.Tag(58, Bytes().Str("pw")).Tag(64, Bytes().U16(0).Str("pw")).Tag(65, Bytes().U16(1).U16(2));
    movie.Tag(66, Bytes().U16(1).U16(2)).Tag(73, Bytes().U16(5).U8(0));
    movie.Tag(16).Tag(120, Bytes().U8(1)).Tag(77, Bytes().Str("<rdf/>")).Tag(63, Bytes().Fill(16)).Tag(86);
    movie.ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    // The three colour bytes come as red, green, blue, with red in the highest byte of the result.
    EXPECT_EQ(parsed.parse.GetBackgroundColor(), 0x123456u);
    EXPECT_TRUE(parsed.parse.IsProtected());
    EXPECT_EQ(parsed.Record(TagCode::DefineBinaryData)->name, "") << "NameCharacter renames nothing";
    std::vector<uint16_t> codes;
    for (const CSWFTag* record : parsed.Root().Children()) codes.push_back(record->tagCode);
    // Tags missing from this list were read without leaving a record in the tree; the others stay
    // in file order. NameCharacter is the exception: it is absent here but is the one entry in the
    // frame's own list.
    EXPECT_EQ(codes, (std::vector<uint16_t>{TagCode::DefineBinaryData, 16, 120, 77, 63, 86}));
    ASSERT_EQ(parsed.Frame(0).Records().size(), 1u);
    EXPECT_EQ(parsed.Frame(0).Records()[0].tagCode, TagCode::NameCharacter);
}

TEST(ControlRecords, ProductInfo_OverrideWinsOverTheMovie)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::ProductInfo, Bytes().Fill(26)).ShowFrame().End();
    ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_NE(parsed.Record(TagCode::ProductInfo), nullptr);
    // Without an override the answer follows the argument, even though the movie has a ProductInfo
    // record. Once set, the override decides and the argument no longer matters.
    EXPECT_EQ(parsed.parse.HasProductInfo(0), 0);
    EXPECT_EQ(parsed.parse.HasProductInfo(1), 1);
    parsed.parse.SetProductInfoOverride(1);
    EXPECT_EQ(parsed.parse.HasProductInfo(0), 1);
    parsed.parse.SetProductInfoOverride(0);
    EXPECT_EQ(parsed.parse.HasProductInfo(1), 0);
    SwfFixtureBuilder plain;
    // The same parser reads a second movie here, which must not reset the override.
    ASSERT_TRUE(parsed.parse.ParseBytes(plain.ShowFrame().End().Fws(), false));
    EXPECT_EQ(parsed.parse.HasProductInfo(1), 0) << "the override lasts for the parser's life";
}

TEST(ControlRecords, Removals_ClearTheirDepth)
{
    SwfFixtureBuilder movie = WithBinaryData({5});
    movie.Tag(TagCode::PlaceObject2, test::PlaceBody(test::NewCharacter(1, 5), 2));
    movie.Tag(TagCode::PlaceObject2, test::PlaceBody(test::NewCharacter(2, 5), 2));
    // Code 5 names both character and depth, code 28 only a depth. Both depths hold character 5,
    // so the first removal has to go by depth 1 and leave depth 2 standing. Frame 1 places nothing
    // itself: its one character is carried over from frame 0.
    movie.ShowFrame().Tag(5, Bytes().U16(5).U16(1)).ShowFrame().Tag(28, Bytes().U16(2)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.Frame(0).Characters().size(), 2u);
    ASSERT_EQ(parsed.Frame(1).Characters().size(), 1u);
    EXPECT_EQ(parsed.Frame(1).Characters()[0].value->depth, 2);
    EXPECT_TRUE(parsed.Frame(2).Characters().empty());
    EXPECT_EQ(parsed.Frame(1).Records().at(0).tagCode, 5);
}

} // namespace

} // namespace kvx
