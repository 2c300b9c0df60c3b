/*
 * Imports small movies assembled tag by tag and checks what ends up in the library, the root
 * timeline and the import result: names, progress values, ids defined twice, cancelling, linkage
 * and glyph shapes. Most tests hand a SwfFixtureBuilder to ImportedTestMovie, which parses and
 * imports in its constructor, and then read the outcome back by id or in library order. As the
 * work happens during construction, whatever listens to it has to be set up beforehand.
 */
#include "import_movies.h"

#include "model/import/glyph_names.h"
#include "model/import/swf_importer.h"
#include "model/text/font.h"
#include "model/timeline/character_key.h"
#include "model/timeline/frame_clip.h"
#include "model/timeline/layer.h"
#include "swf/records/font_records.h"
#include "util/progress_subjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvx {

namespace {

using test::Bytes;
using test::ImportedTestMovie;
using test::ShapeBody;
using test::SwfFixtureBuilder;

// Left without an End record, so that a test can still append tags such as ShowFrame;
// ImportedTestMovie adds the End.
SwfFixtureBuilder FourShapes()
{
    SwfFixtureBuilder movie;
    for (uint16_t id = 1; id <= 4; ++id) movie.Tag(TagCode::DefineShape, ShapeBody(id));
    return movie;
}

// Keeps the values in arrival order, so that the sequence can be checked and not just the last
// one.
class SubjectRecorder : public CObserver {
public:
    void Update(int value) override { values.push_back(value); }
    std::vector<int> values;
};

TEST(SwfImporter, FourDefinitionsReportProgressFrom50To80ToTheSubject)
{
    auto subject = std::make_shared<CSubject>();
    SubjectRecorder heard;
    subject->Attach(&heard);
    // The subject manager is one shared instance: the subject goes in before the movie is
    // constructed and comes out right after, so that later tests do not report to it.
    CSubjectManager::GetInstance().Register(kImportSwfSubject, subject);
    ImportedTestMovie movie(FourShapes());
    CSubjectManager::GetInstance().Unregister(kImportSwfSubject);
    // The parse before the import reported its share up to 40.
    ASSERT_GE(heard.values.size(), 4u);
    EXPECT_LE(heard.values.front(), 40);
    // Only the last four values are pinned, one per definition and ten apart; how many the parse
    // sends before them is left open.
    EXPECT_EQ(std::vector<int>(heard.values.end() - 4, heard.values.end()), (std::vector<int>{50, 60, 70, 80}));
    EXPECT_TRUE(movie.imported.complete);
}

TEST(SwfImporter, NamesAreRecordLabelsUnlessDefaultNamesAreKept)
{
    struct Case {
        bool keepDefaultNames;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {true, {"Symbol 1", "Symbol 2", "Symbol 3", "Symbol 4"}},
        {false, {"shape 1", "shape 2", "shape 3", "shape 4"}},
    };
    for (const Case& c : cases) {
        ImportedTestMovie movie(FourShapes(), {.keepDefaultNames = c.keepDefaultNames});
        std::vector<std::string> names;
        for (const auto& component : movie.Library().Components()) names.push_back(component->name);
        EXPECT_EQ(names, c.names);
        // The counter advances either way.
        EXPECT_EQ(movie.Library().symbolNameCounter, 4);
    }
}

// The player shows each definition of an id defined again from where it
// stands: the first keeps the id, the next takes one the movie leaves
// free, and the placements after it show it.
TEST(SwfImporter, AnIdDefinedAgainKeepsBothDefinitions)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineShape, ShapeBody(1)).Tag(TagCode::PlaceObject2, test::PlaceBody(1, 1)).ShowFrame();
    movie.Tag(TagCode::RemoveObject2, Bytes().U16(1)).Tag(TagCode::DefineShape2, ShapeBody(1));
    movie.Tag(TagCode::PlaceObject2, test::PlaceBody(1, 1)).ShowFrame();
    const ImportedTestMovie imported(movie);
    ASSERT_EQ(imported.Library().Components().size(), 2u);
    // The two definitions differ in tag code, which shows that the first kept id 1 and the second
    // moved to 2, the lowest id free here.
    EXPECT_EQ(imported.Find(1)->tagCode, TagCode::DefineShape);
    ASSERT_NE(imported.Find(2), nullptr);
    EXPECT_EQ(imported.Find(2)->tagCode, TagCode::DefineShape2);
    std::vector<uint16_t> placed;
    for (const auto& clip : imported.Root().GetLayer(0)->FrameClips())
        for (const auto& key : clip->Keys()) placed.push_back(key->GetPlacedObject()->characterId);
    // Both placements name id 1 in the file. The second follows the redefinition, so its key shows
    // the object renumbered to 2.
    EXPECT_EQ(placed, (std::vector<uint16_t>{1, 2}));
}

TEST(SwfImporter, CancelAfterTheThirdRecordKeepsWhatWasAdded)
{
    int asked = 0;
    // The callback says yes on the third question only and no again after it, so the import has to
    // stop at the first yes. Shapes 1 to 3 are in by then; the fourth shape and the ShowFrame are
    // not reached, which leaves the root without layers.
    const ImportedTestMovie movie(FourShapes().ShowFrame(), {}, [&asked] { return ++asked == 3; });
    EXPECT_FALSE(movie.imported.complete);
    EXPECT_EQ(movie.Library().Components().size(), 3u);
    EXPECT_TRUE(movie.Root().Layers().empty());
}

TEST(SwfImporter, ExportAssetsForAMissingIdChangesNothingAndSymbolClassIdZeroMarksTheRoot)
{
    SwfFixtureBuilder movie;
    // Each body is a count of 2, then pairs of id and name. Nothing defines id 9, so its entries
    // must neither add a component nor disturb Box. Id 0 stands for the root, whose class name
    // goes to documentClass.
    movie.Tag(TagCode::DefineShape, ShapeBody(1))
        .Tag(TagCode::ExportAssets, Bytes().U16(2).U16(1).Str("Box").U16(9).Str("Main"))
        .Tag(TagCode::SymbolClass, Bytes().U16(2).U16(0).Str("Main").U16(9).Str("Gone"));
    const ImportedTestMovie imported(movie);
    const zelObj& box = *imported.Find(1);
    EXPECT_EQ(box.exportState, ExportLinked);
    EXPECT_EQ(box.linkageName, "Box");
    EXPECT_EQ(imported.Library().Components().size(), 1u);
    EXPECT_EQ(imported.imported.documentClass, "Main");
}

TEST(SwfImporter, ImportAssetsMakePlaceholderSprites)
{
    SwfFixtureBuilder movie;
    // The body is the source movie, a count of 1 and one pair of id and name. Those strings have
    // to come back as importSource and linkageName.
    movie.Tag(TagCode::ImportAssets, Bytes().Str("lib.swf").U16(1).U16(7).Str("Shared"));
    const ImportedTestMovie imported(movie);
    const zelObj* shared = imported.Find(7);
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->IsType(GObjSprite));
    EXPECT_EQ(shared->tagCode, TagCode::ImportAssets);
    EXPECT_EQ(shared->exportState, ExportImported);
    EXPECT_EQ(shared->linkageName, "Shared");
    EXPECT_EQ(shared->importSource, "lib.swf");
}

TEST(SwfImporter, ImportAssetsKeepTheFirstOwnerOfEveryId)
{
    SwfFixtureBuilder movie;
    // Of the four entries only First adds a sprite: id 1 already belongs to the shape, the second
    // 7 comes too late and 0 is no usable id. One shape and one sprite make the 2 components.
    movie.Tag(TagCode::DefineShape, ShapeBody(1))
        .Tag(TagCode::ImportAssets,
             Bytes().Str("lib.swf").U16(4).U16(1).Str("Taken").U16(7).Str("First").U16(7).Str("Again").U16(0).Str("Zero"));
    const ImportedTestMovie imported(movie);
    EXPECT_TRUE(imported.Find(1)->IsType(GObjShape));
    ASSERT_NE(imported.Find(7), nullptr);
    EXPECT_EQ(imported.Find(7)->linkageName, "First");
    EXPECT_EQ(imported.Library().Components().size(), 2u);
}

TEST(SwfImporter, GlyphOutlinesMakeAShapeSymbolPerFontGlyph)
{
    kvx::DefineFont2Record font;
    font.id = 3;
    font.name = "Face";
    font.bold = font.italic = true;
    font.glyphCount = 3;
    font.codes = {'A', ' ', 9};
    // The three outlines are identical, so the symbols differ by name alone, and equal shapes must
    // not be merged into one.
    for (int i = 0; i < 3; ++i) font.glyphs.push_back(kvx::Shape{.fillBits = 1});
    FBitStream body;
    kvx::WriteDefineFont2(body, font);
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineFont2, body.TakeBytes());

    const ImportedTestMovie imported(movie, {.glyphOutlines = true});
    std::vector<std::string> glyphNames;
    for (const auto& component : imported.Library().Components())
        if (component->IsType(GObjShape)) glyphNames.push_back(component->name);
    EXPECT_EQ(glyphNames, (std::vector<std::string>{"Face_Bold_Italic_A", "Face_Bold_Italic_space",
                                                    "Face_Bold_Italic_9"}));
    ASSERT_NE(imported.Find(3), nullptr);
    EXPECT_TRUE(imported.Find(3)->IsType(GObjFont));

    const ImportedTestMovie plain(movie);
    EXPECT_EQ(plain.Library().Components().size(), 1u) << "without glyph outlines only the font";
}

TEST(SwfImporter, GlyphLabelsAreStandardUtf8)
{
    struct Case {
        uint16_t code;
        bool unicode;
        std::string label;
    };
    // A lone surrogate such as 0xD800 has no UTF-8 form, so its label is the decimal number, as it
    // is for 9 and 0xE9. 0x4E2D splits into the bits 0100, 111000 and 101101, which gives the
    // bytes E4 B8 AD.
    const Case cases[] = {
        {0x41, true, "A"},  {0x20, true, "space"},      {0x09, true, "9"},
        {0xE9, true, "233"}, {0x4E2D, true, "\xE4\xB8\xAD"}, {0xD800, true, "55296"},
    };
    for (const Case& c : cases) EXPECT_EQ(kvx::GlyphLabel(c.code, c.unicode), c.label) << c.code;
}

} // namespace

} // namespace kvx
