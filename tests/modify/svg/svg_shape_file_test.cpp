/*
 * Converts drawings to shape files on disk and reads the results back. A shape file starts with a
 * ten-byte header, and the definitions follow as tags, each with its own header. The tests check
 * that header against the tags, the failures that must leave no file behind, the limit set by
 * 16-bit ids, and that movie files are refused as drawings.
 */
#include "model/shape/shape_file.h"
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_tags.h"

#include "support/fixtures.h"
#include "swf/records/tag_code.h"
#include "util/file_io.h"
#include "util/utf.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


// Lists the tag codes in file order. They are read from each tag's own header bytes, so a tag with
// a broken header fails here.
std::vector<uint16_t> Codes(const ShapeFileWriter& file)
{
    std::vector<uint16_t> codes;
    for (const auto& tag : file.Tags()) {
        uint32_t size = 0;
        uint16_t code = 0;
        EXPECT_TRUE(ShapeFileWriter::ParseTagHeader(tag.bytes, size, &code));
        codes.push_back(code);
    }
    return codes;
}

TEST(SvgShapeFile, ImportWritesTheDefinitionsBehindAShapeFileHeader)
{
    struct Case {
        const char* elements;
        std::vector<uint16_t> codes;
    };
    // The bevelled join makes the second shape a DefineShape4, as older versions cannot store a
    // join style. A drawing without elements is no failure and gives a file without tags.
    const Case cases[] = {
        {"<rect width=\"5\" height=\"5\"/>", {TagCode::DefineShape3}},
        {"<g><rect width=\"5\" height=\"5\"/><circle r=\"2\" stroke=\"red\" style=\"stroke-linejoin:bevel\"/></g>",
         {TagCode::DefineShape3, TagCode::DefineShape4, TagCode::DefineSprite}},
        // A placement outside any group that moves or tints its character
        // is kept in a group of its own, since a shape file keeps only
        // the placements of groups.
        {"<text>t</text>", {TagCode::DefineEditText, TagCode::DefineSprite}},
        {"<rect width=\"5\" height=\"5\"/><rect width=\"5\" height=\"5\" opacity=\"0.5\"/>",
         {TagCode::DefineShape3, TagCode::DefineShape3, TagCode::DefineSprite}},
        {"", {}},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        const std::string svg = (dir / "in.svg").string(), zls = (dir / "out.zls").string();
        ASSERT_TRUE(WriteStringToFile(svg, test::SvgDocument(c.elements), false));
        ASSERT_TRUE(ConvertSvgToZls(NativeUtf8ToWide(svg), NativeUtf8ToWide(zls))) << c.elements;
        const std::vector<uint8_t> bytes = test::ReadBytes(zls);
        ASSERT_GE(bytes.size(), 10u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ZLS2");
        // The size is little-endian and counts the whole file, header included. The tag count
        // follows it in the last two bytes.
        EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24, bytes.size());
        EXPECT_EQ(bytes[8] | bytes[9] << 8, c.codes.size());
        ShapeFileWriter file;
        ASSERT_TRUE(file.LoadFile(zls)) << c.elements;
        EXPECT_EQ(Codes(file), c.codes) << c.elements;
    }
}

TEST(SvgShapeFile, FailuresAreReportedAndWriteNothing)
{
    test::ScratchDir dir;
    const std::string good = (dir / "good.svg").string(), bad = (dir / "bad.svg").string();
    ASSERT_TRUE(WriteStringToFile(good, test::SvgDocument("<rect/>"), false));
    ASSERT_TRUE(WriteStringToFile(bad, "<svg><rect>", false));
    const std::string zls = (dir / "out.zls").string();
    CSvgReader reader;
    EXPECT_FALSE(reader.LoadFile(bad, zls));
    EXPECT_FALSE(reader.LoadFile((dir / "missing.svg").string(), zls));
    const std::string empty = (dir / "empty.svg").string();
    ASSERT_TRUE(WriteStringToFile(empty, "", false));
    EXPECT_FALSE(reader.LoadFile(empty, zls));
    EXPECT_FALSE(reader.LoadFile(dir.path().string(), zls));
    // /proc/version is a file on Linux, so nothing can be created below it, whatever rights the
    // test runs with.
    EXPECT_FALSE(reader.LoadFile(good, "/proc/version/out.zls"));
    // This has to come before the last call, which does write the file. That call also shows that
    // a reader still works after failed loads.
    EXPECT_FALSE(std::filesystem::exists(zls));
    EXPECT_TRUE(reader.LoadFile(good, zls));
}

TEST(SvgShapeFile, MoreTagsThanTheCountHoldsFail)
{
    std::string elements;
    // One element more than the 65535 ids that 16 bits can hold besides 0.
    for (int i = 0; i < 65536; ++i) elements += "<rect/>";
    CSvgReader reader;
    test::ReadSvg(reader, test::SvgDocument(elements));
    EXPECT_EQ(reader.Definitions().size(), 65535u);
    EXPECT_TRUE(reader.RanOutOfIds());
    test::ScratchDir dir;
    const std::string svg = (dir / "many.svg").string();
    ASSERT_TRUE(WriteStringToFile(svg, test::SvgDocument(elements), false));
    // The conversion fails as a whole and does not write a file with the last shape missing.
    EXPECT_FALSE(reader.LoadFile(svg, (dir / "out.zls").string()));
}

TEST(SvgShapeFile, RealMoviesAreNotMistakenForDrawings)
{
    // With no movies in the corpus the loop does not run and the test passes.
    for (const auto& movie : test::CorpusMovies()) {
        const std::vector<uint8_t> bytes = test::ReadBytes(movie);
        // The text is passed with its length, since a movie's bytes may hold zeros that would end
        // a C string early.
        CSvgReader reader;
        EXPECT_FALSE(reader.ReadDocumentText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
            << movie;
        EXPECT_TRUE(reader.Definitions().empty());
    }
}

} // namespace

} // namespace kvx
