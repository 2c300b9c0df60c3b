/*
 * Checks how classes bound to images and binary data become asset files, wrapper classes and
 * attribute bindings. Two tests parse the same movie: one reads the lists that the symbol scan
 * fills, the other the folder that a whole export leaves on disk. The attribute test has no movie;
 * it feeds hand-built statements to the parse and fills the asset list itself. The last test runs
 * the command line on real byte code and queries the printed MXML.
 */
#include "document_class.h"
#include "flex_movies.h"

#include "exportkit/export_context.h"
#include "exportkit/xml_check.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "util/file_io.h"
#include "web/flex/flex_export_task.h"
#include "web/flex/flex_project_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kvx {

namespace fs = std::filesystem;

namespace {

using test::flex::ArrayOf;
using test::flex::Attributes;
using test::flex::Descriptor;
using test::flex::DocumentClass;
using test::flex::DocumentDescriptor;
using test::flex::kSetProperty;
using test::flex::ReturnLiteral;

// The UTF-8 byte order mark. It is three bytes long, hence the substr(3) before the MXML of an
// exported file is checked as XML.
constexpr char kBom[] = "\xEF\xBB\xBF";

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps the mark, line ends and PNG bytes unchanged. A file that cannot be opened
    // gives an empty string, so its absence shows as a failed comparison.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EmbeddedAssets, ScanFindsTheAssetClassesAndTheirRecords)
{
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::flex::AssetMovie(), false));
    CBananaParse parse;
    parse.ScanSymbols(movie);
    std::vector<std::string> names;
    for (const EmbedAsset& asset : parse.assets) names.push_back(asset.className);
    // The movie's first symbol record binds seven names and six remain, because the busy cursor is
    // dropped. Lonely, the one name of the second record, is absent as well.
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Main__embed_mxml_logo_png_1", "Main_data", "Main_sprite",
                                               "../evil/x", "Main_noclass"}));
    std::vector<uint16_t> codes;
    // Two of the names above share the image's id and two share the data's id, yet each record is
    // listed once.
    for (const CSWFTag* record : parse.assetRecords) codes.push_back(record->tagCode);
    // The image, the sprite and the binary data, in movie order: the records
    // without an id (the main timeline's 0) are none of them.
    EXPECT_EQ(codes, (std::vector<uint16_t>{36, 39, 87}));

    parse.ClearEmbedAssets();
    EXPECT_TRUE(parse.assets.empty() && parse.assetRecords.empty() && parse.assetFiles.empty());
}

TEST(EmbeddedAssets, ProjectHoldsTheAssetFilesAndTheirClasses)
{
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::flex::AssetMovie(), false));
    CFlexExportTask task;
    // The export works from the application class stored in the task, so the search has to come
    // first.
    ASSERT_TRUE(task.FindApplicationClass(movie));
    test::ScratchDir dir;
    CFlexProjectWriter writer;
    ASSERT_TRUE(writer.ExportProject(task, kvx::ExportContext(), dir.path().string(), "Proj", 3, false));
    const fs::path src = writer.SourceFolder();

    const std::string image = ReadText(src / "Main__embed_mxml_logo_png_1.png");
    EXPECT_TRUE(image.starts_with("\x89PNG"));
    const std::string imageClass = ReadText(src / "Main__embed_mxml_logo_png_1.as");
    EXPECT_TRUE(imageClass.starts_with(kBom)) << imageClass;
    // Searching from offset 1 passes the mark at the front; a hit would mean that it was written
    // twice.
    EXPECT_EQ(imageClass.find(kBom, 1), std::string::npos);
    EXPECT_NE(imageClass.find("    [Embed(source=\"Main__embed_mxml_logo_png_1.png\")]"), std::string::npos)
        << imageClass;
    EXPECT_NE(imageClass.find("class Main__embed_mxml_logo_png_1"), std::string::npos) << imageClass;

    // Just the four payload bytes, without the id and the 32-bit field that precede them in the
    // tag.
    EXPECT_EQ(ReadText(src / "Main_data.dat"), "DATA");
    EXPECT_NE(ReadText(src / "Main_data.as")
                  .find("[Embed(source=\"Main_data.dat\", mimeType=\"application/octet-stream\")]"),
              std::string::npos);

    // The sprite and the busy cursor are no assets to write; the class that
    // the movie does not define leaves its image without a wrapper.
    std::vector<std::string> files;
    // Only files directly in src are kept, which leaves out the project files one level up. Paths
    // compare as text, so src must be spelled as the iterator spells it from dir.path().
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (entry.is_regular_file() && entry.path().parent_path() == src) files.push_back(entry.path().filename());
    // Directory iteration has no fixed order.
    std::sort(files.begin(), files.end());
    // The slash of "../evil/x" becomes an underscore while the dots stay, giving .._evil_x.dat.
    // Like Main_noclass it has no class in the block, so neither has an .as file.
    EXPECT_EQ(files, (std::vector<std::string>{".._evil_x.dat", "Main.mxml", "Main__embed_mxml_logo_png_1.as",
                                               "Main__embed_mxml_logo_png_1.png", "Main_data.as", "Main_data.dat",
                                               "Main_noclass.png"}));
    // A class name that climbs out of the folder stays in it.
    EXPECT_FALSE(fs::exists(dir.path() / "Proj" / "evil"));
    EXPECT_FALSE(fs::exists(dir.path() / "evil"));
    EXPECT_EQ(task.GetAssetWarnings().size(), 2u);
    EXPECT_EQ(test::XmlWellFormedProblem(ReadText(src / "Main.mxml").substr(3)), "");
}

TEST(EmbeddedAssets, AttributeNamingTheAssetMemberBindsTheAssetClass)
{
    // Both rounds assign the asset class to the same member in the constructor. When source names
    // that member, the value becomes the class name in braces; when it names another, it stays as
    // written.
    for (const bool matched : {true, false}) {
        DocumentClass doc;
        doc.Statements(doc.constructor) = {
            {kSetProperty, {"this._embed_mxml_logo_png_1", "Main__embed_mxml_logo_png_1"}},
            DocumentDescriptor(Descriptor({{"type", "Application"}, {"propertiesFactory", doc.Function(0)}})),
        };
        const char* source = matched ? "_embed_mxml_logo_png_1" : "_embed_mxml_other_png_2";
        // Function(0) in the constructor leads to spare[0], whose only child is an Image; the
        // child's factory, Function(1), leads to spare[1], where source is set.
        doc.Statements(doc.spare[0]) = {ReturnLiteral(
            {{"childDescriptors", ArrayOf({Descriptor({{"type", "Image"}, {"propertiesFactory", doc.Function(1)}})})}})};
        doc.Statements(doc.spare[1]) = {ReturnLiteral({{"source", source}})};
        // No symbol scan runs here, so the asset is added by hand. This must happen before
        // Parse(), which fills in targetName from the constructor's assignment.
        doc.parse->assets.push_back({"Main__embed_mxml_logo_png_1", "", 2});
        const CBananaParse& parse = doc.Parse();
        EXPECT_EQ(parse.assets[0].targetName, "_embed_mxml_logo_png_1");
        ASSERT_EQ(parse.root->children.size(), 1u);
        EXPECT_EQ(Attributes(*parse.root->children[0]),
                  (std::vector<std::pair<std::string, std::string>>{
                      {"source", matched ? "{Main__embed_mxml_logo_png_1}" : source}}));
    }
}

TEST(EmbeddedAssets, DescriptorClassInByteCodeEndToEnd)
{
    test::ScratchDir dir;
    const std::string movie = (dir / "app.swf").string();
    test::WriteFile(movie, test::flex::MovieOfBlocks({test::flex::DescriptorAppBlock()}));
    const test::CommandResult mxml = test::RunCommand(KORVEX_CLI, {"export-movie", "mxml", movie, "Main"});
    ASSERT_EQ(mxml.exitCode, 0) << mxml.err;
    EXPECT_EQ(test::XmlWellFormedProblem(mxml.out), "") << mxml.out;
    EXPECT_EQ(test::XmlXPath(mxml.out, "string(/*/@layout)"), "absolute") << mxml.out;
    EXPECT_EQ(test::XmlXPath(mxml.out, "name(/*)"), "mx:Application") << mxml.out;
    EXPECT_EQ(test::XmlXPath(mxml.out, "string(/*/*[local-name()='Button']/@id)"), "b1") << mxml.out;
    EXPECT_EQ(test::XmlXPath(mxml.out, "string(/*/*[local-name()='Button']/@click)"), "{trace('hi');}") << mxml.out;
    // The handler's body stands in the click attribute, so its generated name must not be left
    // anywhere in the output.
    EXPECT_EQ(mxml.out.find("___Main_Button1_click"), std::string::npos) << mxml.out;
}

} // namespace

} // namespace kvx
