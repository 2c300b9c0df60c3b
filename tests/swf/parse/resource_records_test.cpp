/*
 * Checks the tables that classify tag codes and the tree of CSWFTag records, using records made by
 * hand instead of a parsed movie. The record tests link records through AddChild and then look at
 * what labels, id lookups, properties and dependency lists make of the links. The pass tests fill
 * referencedIds and placingTimelines first, because linking and export marking depend on them. The
 * last tests drive the character id list of a parser that has read nothing. Children are raw
 * pointers to objects the tests own, so a parent must not delete them.
 */
#include "swf/parse/record_passes.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/parse/tag_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvx {

namespace {

TEST(TagTables, NamesTypesAndCategories)
{
    // Category and type name are separate answers: code 62 falls under Other here, while the cases
    // below expect its type name to be "font". Code 300 lies past the one-byte range and must
    // still give an answer.
    for (const unsigned code : {0u, 62u, 91u, 255u, 300u}) EXPECT_EQ(GetResourceCategory(code), ResourceCategory::Other) << code;
    EXPECT_EQ(int(GetResourceCategory(0)), 21);
    EXPECT_EQ(GetResourceCategory(90), ResourceCategory::Image);
    EXPECT_EQ(GetResourceCategory(13), ResourceCategory::Font);
    EXPECT_EQ(GetResourceCategory(87), ResourceCategory::BinaryData);

    const struct {
        unsigned code;
        const char* name;
        const char* type;
    } cases[] = {
        {255, "MainMovie", "unknown"},     {256, "unknown", "unknown"},
        {90, "DefineBitsJPEG4", "image"},  {41, "SerialNumber", "SerialNumber"},
        {62, "DefineFontInfo2", "font"},   {8, "JPEGTable", "jtable"},
        {69, "stagFileAttributes", "File Attributes"},
        {86, "DefineScene", "DefineScene"}, {78, "ScalingGrid", "9 slice scaling grid"},
        {77, "MetaData", "Meta Data"},     {72, "unknown", "unknown"},
        {16, "unknown", "unknown"},        {0, "end", "end"},
        {19, "SoundStreamBlock", "streamsound_block"}, {254, "unknown", "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetTagNameByCode(c.code), c.name) << c.code;
        EXPECT_EQ(GetResourceTypeName(c.code), c.type) << c.code;
    }
}

TEST(TagTables, DefinitionTags_IncludeEveryCodeWhoseBodyStartsWithAnId)
{
    std::vector<unsigned> defining;
    for (unsigned code = 0; code < 256; ++code)
        if (IsDefinitionTag(code)) defining.push_back(code);
    // The loop runs upwards through 0 to 255, so this list has to stay in ascending order. A code
    // added to IsDefinitionTag needs its place here too.
    const std::vector<unsigned> expected = {2, 6, 7, 10, 11, 14, 20, 21, 22, 32, 33, 34, 35, 36, 37, 38, 39,
                                            46, 48, 60, 75, 83, 84, 87, 90, 91};
    EXPECT_EQ(defining, expected);
}

TEST(ResourceRecord, Labels)
{
    CSWFTag shape(3, 2, 0, 0, 0);
    EXPECT_EQ(shape.FormatLabel(true, true), "shape 3");
    // A frame's label counts from 1, so sequence 2 reads "frame 3". The export record below prints
    // its sequence 9 unchanged.
    CSWFTag frame(0, 1, 2, 0, 0);
    EXPECT_EQ(frame.FormatLabel(true, false), "frame 3");
    CSWFTag sprite(7, 39, 0, 0, 0);
    sprite.name = "Ball";
    EXPECT_EQ(sprite.FormatLabel(true, true), "sprite 7 (Ball)");
    EXPECT_EQ(sprite.FormatLabel(false, false), "sprite7");
    CSWFTag exports(0, 56, 9, 0, 0);
    EXPECT_EQ(exports.FormatLabel(true, false), "Export Assets 9");

    CSWFTag image(4, 36, 0, 0, 0);
    CSWFTag fontInfo(5, 13, 0, 0, 0);
    CSWFTag parent(1, 39, 0, 0, 0);
    parent.AddChild(&image);
    parent.AddChild(&fontInfo);
    parent.AddChild(&shape);
    // The font info record with id 5 is left out, and the shape comes before the image although it
    // was added last, so the text does not follow the order of the links.
    EXPECT_EQ(parent.GetChildLabels(), "shape3, image4");
}

TEST(ResourceRecord, IdMapKeepsTheFirstRecordPerId)
{
    // Two records share id 5. The map holds one entry, for the first, and the record with id 0
    // gets none. The second stays reachable by asking for its code as well, and the child list
    // keeps all three.
    CSWFTag first(5, 2, 0, 0, 0);
    CSWFTag second(5, 32, 1, 0, 0);
    CSWFTag unnamed(0, 77, 0, 0, 0);
    CSWFTag parent(0, 255, 0, 0, 0);
    parent.AddChild(&first);
    parent.AddChild(&second);
    parent.AddChild(&unnamed);
    EXPECT_EQ(parent.FindById(5, false), &first);
    EXPECT_EQ(parent.FindByIdAndCode(5, 32, false), &second);
    EXPECT_EQ(parent.FindByIdAndCode(0, 77, false), &unnamed);
    EXPECT_EQ(parent.IdMap().size(), 1u);
    EXPECT_EQ(parent.Children().size(), 3u);
}

TEST(ResourceRecord, Properties)
{
    CSWFTag record(1, 2, 0, 0, 0);
    // AddProperty appends even when the name exists, so there are two "Name" entries. SetProperty
    // then overwrites the first of them, "a" to "c", and leaves "b"; for an unknown name it
    // appends.
    record.AddProperty("Name", "a");
    record.AddProperty("Name", "b");
    record.AddProperty("Count", uint16_t(65535));
    record.AddProperty("Offset", int32_t(-7));
    record.AddProperty("Rate", 24.5f);
    // Floats are written with six significant digits and no trailing zeros: a third becomes
    // "0.333333" and 24.5 stays "24.5".
    record.AddProperty("Third", 1.0f / 3.0f);
    record.SetProperty("Name", "c");
    record.SetProperty("New", "d");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Name", "c"}, {"Name", "b"}, {"Count", "65535"}, {"Offset", "-7"},
        {"Rate", "24.5"}, {"Third", "0.333333"}, {"New", "d"},
    };
    ASSERT_EQ(record.Properties().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(record.Properties()[i].name, expected[i].first);
        EXPECT_EQ(record.Properties()[i].value, expected[i].second);
    }
    EXPECT_EQ(record.GetPropertyText("Name"), "c");
    // Names are matched by case, and a name that is not found gives an empty text, not an error.
    EXPECT_EQ(record.GetPropertyText("name"), "");
}

TEST(ResourceRecord, DependenciesComeBeforeTheRecordsUsingThem)
{
    CSWFTag root(0, 255, 0, 0, 0);
    CSWFTag bitmap(1, 36, 0, 0, 0);
    CSWFTag shape(2, 2, 0, 0, 0);
    CSWFTag sprite(3, 39, 0, 0, 0);
    shape.AddChild(&bitmap);
    sprite.AddChild(&shape);
    sprite.AddChild(&bitmap);
    root.AddChild(&bitmap);
    root.AddChild(&sprite);
    std::vector<CSWFTag*> list;
    root.CollectDependencies(list);
    // The walk lists a record after its children. The bitmap comes first, then sprite leads to
    // shape, whose bitmap is already listed, so shape and sprite follow. The root itself is not in
    // the list.
    EXPECT_EQ(list, (std::vector<CSWFTag*>{&bitmap, &shape, &sprite}));
    EXPECT_EQ(root.FindById(1, true), &bitmap);
    EXPECT_EQ(sprite.FindById(1, false), &bitmap);
    EXPECT_EQ(shape.FindStreamSoundHead(), nullptr);
}

TEST(ResourceRecord, Cycles_EndSearchesAndListEachRecordOnce)
{
    CSWFTag root(0, 255, 0, 0, 0);
    CSWFTag a(1, 39, 0, 0, 0);
    CSWFTag b(2, 39, 0, 0, 0);
    // a and b contain each other, and a also contains itself. From the root the walk enters a,
    // then b, finds a already entered, lists b and then a.
    a.AddChild(&b);
    b.AddChild(&a);
    a.AddChild(&a);
    root.AddChild(&a);
    root.AddChild(&b);
    std::vector<CSWFTag*> list;
    root.CollectDependencies(list);
    EXPECT_EQ(list, (std::vector<CSWFTag*>{&b, &a}));
    EXPECT_EQ(a.FindById(9, true), nullptr);
    // Record b has id 2 but code 39, so asking for code 2 has to exhaust the cycle before it gives
    // up.
    EXPECT_EQ(a.FindByIdAndCode(2, 2, true), nullptr);
    EXPECT_EQ(b.FindById(2, true), &b);
}

TEST(ResourceRecord, LongChains_AreSearchedWithoutDeepRecursion)
{
    std::vector<std::unique_ptr<CSWFTag>> chain;
    for (int i = 0; i < 200000; ++i) chain.push_back(std::make_unique<CSWFTag>(0, 39, 0, 0, 0));
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->AddChild(chain[i + 1].get());
    // The id is set after the records are linked, so the search must go by the id a record holds
    // now, not by one noted in AddChild.
    chain.back()->characterId = 42;
    EXPECT_EQ(chain[0]->FindById(42, true), chain.back().get());
    std::vector<CSWFTag*> list;
    chain[0]->CollectDependencies(list);
    // 199999 entries, as the starting record is not listed, and the deepest one comes first.
    EXPECT_EQ(list.size(), chain.size() - 1);
    EXPECT_EQ(list.front(), chain.back().get());
}

TEST(ResourceRecord, StreamHeadAndVideoLookups)
{
    CSWFTag sprite(1, 39, 0, 0, 0);
    CSWFTag video(8, 60, 0, 0, 0);
    CSWFTag head(0, 45, 0, 0, 0);
    sprite.AddChild(&video);
    sprite.AddChild(&head);
    EXPECT_EQ(sprite.FindStreamSoundHead(), &head);
    EXPECT_EQ(sprite.FindVideoStream(8), &video);
    EXPECT_EQ(sprite.FindVideoStream(9), nullptr);
}

TEST(RecordPasses, ReferencedIdsBecomeChildren_AndUnplacedExportsLoadFirst)
{
    CSWFTag root(0, 255, 0, 0, 0);
    CSWFTag bitmap(4, 36, 0, 0, 0);
    CSWFTag shape(5, 2, 0, 0, 0);
    CSWFTag placedSprite(6, 39, 0, 0, 0);
    CSWFTag exportShape(0, 56, 5, 0, 0);
    CSWFTag exportSprite(0, 56, 6, 0, 0);
    // Of these ids only 4 belongs to a record under the root. 99 and 0 match nothing and must not
    // add a child.
    shape.referencedIds = {4, 99, 0};
    placedSprite.placingTimelines = {-1};
    // The export of shape 5 starts with "false", and the pass must change that entry in place,
    // which the count of one property below confirms. Shape 5 has no placing timeline; sprite 6
    // has one.
    exportShape.AddProperty("Export in first frame", "false");
    for (CSWFTag* record : {&bitmap, &shape, &placedSprite, &exportShape, &exportSprite}) root.AddChild(record);

    kvx::LinkReferencedRecords(root);
    kvx::LinkReferencedRecords(root);
    EXPECT_EQ(shape.Children(), (std::vector<CSWFTag*>{&bitmap})) << "linked once, unknown ids skipped";

    kvx::MarkFirstFrameExports(root);
    EXPECT_EQ(exportShape.GetPropertyText("Export in first frame"), "true");
    EXPECT_EQ(exportShape.Properties().size(), 1u);
    EXPECT_TRUE(exportSprite.Properties().empty()) << "the sprite is placed on a timeline";
}

class CharacterIds : public ::testing::Test {
protected:
    void Register(std::initializer_list<uint16_t> ids)
    {
        // With false as second argument a known id is not refused, and the result is ignored here.
        for (const uint16_t id : ids) parse.RegisterCharacterId(id, false);
    }
    CMySWFParse parse;
};

TEST_F(CharacterIds, IdsStaySortedAndTheHighestIsTheMax)
{
    // With no id registered the highest is 0.
    EXPECT_EQ(parse.GetMaxCharacterId(), 0);
    Register({4, 1, 2});
    EXPECT_EQ(parse.GetCharacterIds(), (std::vector<uint16_t>{1, 2, 4}));
    EXPECT_EQ(parse.GetMaxCharacterId(), 4);
}

TEST_F(CharacterIds, RegisterIfAbsentRefusesKnownIds)
{
    Register({5});
    EXPECT_FALSE(parse.RegisterCharacterId(5, true));
    EXPECT_EQ(parse.GetCharacterIds(), (std::vector<uint16_t>{5}));
    EXPECT_TRUE(parse.RegisterCharacterId(3, true));
    Register({5, 3});
    // The list was 3, 5 before the last call. Registering 5 again changes nothing because it is
    // the highest, but 3 goes in a second time, so callers cannot rely on unique entries.
    EXPECT_EQ(parse.GetCharacterIds(), (std::vector<uint16_t>{3, 3, 5})) << "only the highest id is not repeated";
}

} // namespace

} // namespace kvx
