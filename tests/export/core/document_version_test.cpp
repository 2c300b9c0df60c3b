// The two authoring documents of a movie say one ActionScript version: the
// FLA's Contents read back by gsf, the XFL's PublishSettings by xmllint.
#include "exportkit/export_context.h"
#include "exportkit/xml_check.h"
#include "fla/compound_readers.h"
#include "fla/export_core.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"
#include "xfl/xfl_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The value of a document property in the Contents (from version 7 on: the
// name, then the value, each as 0xFF 0xFE 0xFF, a length byte and UTF-16
// units); "" when it has none.
std::string FlaProperty(const std::vector<uint8_t>& contents, std::string_view name)
{
    std::vector<uint8_t> pattern = {0xFF, 0xFE, 0xFF, uint8_t(name.size())};
    for (const char c : name) pattern.insert(pattern.end(), {uint8_t(c), 0});
    pattern.insert(pattern.end(), {0xFF, 0xFE, 0xFF});
    const auto at = std::search(contents.begin(), contents.end(), pattern.begin(), pattern.end());
    if (at == contents.end()) return {};
    size_t offset = size_t(at - contents.begin()) + pattern.size();
    const size_t length = offset < contents.size() ? contents[offset++] : 0;
    std::string value;
    for (size_t i = 0; i < length && offset + 2 * i + 1 < contents.size(); ++i) value += char(contents[offset + 2 * i]);
    return value;
}

// Every real movie whose scripts are ActionScript 1 or 2 (an ActionScript 3
// movie is version 3 by its ABC blocks alone).
TEST(DocumentVersionCorpus, FlaAndXflOfEveryMovieSayTheSameVersion)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    test::ScratchDir dir;
    std::map<std::string, int> movies;  // version to count
    for (const fs::path& file : test::CorpusMovies()) {
        CMySWFParse movie;
        if (!movie.ParseFile(file.string(), false) || movie.GetScriptVersion() == 2) continue;
        SCOPED_TRACE(file.filename().string());
        const fs::path folder = dir / file.stem();
        fs::create_directories(folder);
        kvx::ExportContext context;
        kvx::CFLAExportCore fla(context);
        ASSERT_TRUE(fla.ExportFla(movie, (folder / "m.fla").string())) << fla.Error();
        kvx::XFLExport xfl(context);
        ASSERT_TRUE(xfl.Export(movie, (folder / "x.xfl").string()));
        const test::fla::ReadBack back = test::fla::ReadWithGsf(folder / "m.fla");
        ASSERT_TRUE(back.ok) << back.error;
        const std::string flaVersion = FlaProperty(back.streams.at("Contents"), "Vector::ActionScriptVersion");
        const std::string xflVersion =
            test::XmlXPath(test::ReadText(folder / "x/PublishSettings.xml"), "string(//ActionScriptVersion)");
        EXPECT_EQ(xflVersion, flaVersion);
        ++movies[flaVersion];
        fs::remove_all(folder);
    }
    // Movies whose scripts define ActionScript 2 classes are among them (five
    // of the shared movies), and movies whose scripts define none.
    EXPECT_GE(movies["2"], 1);
    EXPECT_GE(movies["1"], 1);
}

} // namespace

} // namespace kvx
