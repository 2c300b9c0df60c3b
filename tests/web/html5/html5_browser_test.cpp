// The exported pages played by our player script in headless Chromium.
#include "html5_pages.h"

#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

namespace {

using test::ScratchDir;

std::string PlayerScript() { return test::ReadText(test::RepoFixturesDir() / "../../resources/sprite.js"); }

class Html5Browser : public testing::Test {
protected:
    void SetUp() override
    {
        chromium_ = test::InstalledProgram("chromium");
        if (chromium_.empty()) GTEST_SKIP() << "chromium is not installed";
    }
    std::string DumpDom(const ScratchDir& folder, const std::filesystem::path& page)
    {
        auto args = test::HeadlessChromiumArgs(folder.path());
        args.push_back("--dump-dom");
        args.push_back("file://" + page.string());
        return test::RunCommand(chromium_.string(), args).out;
    }
    std::filesystem::path chromium_;
};

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(Html5Browser, StopInTheFirstFrameKeepsTheMovieThere)
{
    const ScratchDir folder;
    const auto page = test::html5::ExportPage(folder, test::html5::StopInFirstOfTwoFrames(), PlayerScript());
    ASSERT_TRUE(page.exported);
    EXPECT_NE(DumpDom(folder, page.path).find("data-frame=\"1\""), std::string::npos);

    // Without the stop the movie moves on.
    const ScratchDir other;
    const auto loop = test::html5::ExportPage(other, test::html5::LoopRemovingDepth2(), PlayerScript());
    EXPECT_EQ(DumpDom(other, loop.path).find("data-frame=\"0\""), std::string::npos);
}

TEST_F(Html5Browser, MovieTextStaysInsideTheData)
{
    const ScratchDir folder;
    const auto page = test::html5::ExportPage(folder, test::html5::NamedToCloseTheScript(), PlayerScript());
    const std::string dom = DumpDom(folder, page.path);
    // Two elements end: the data and the player; the name's own tags stay text.
    EXPECT_EQ(Count(dom, "</script>"), 2u);
    EXPECT_NE(dom.find("alert(1)"), std::string::npos);
    EXPECT_NE(dom.find("data-frame=\"1\""), std::string::npos);
}

TEST_F(Html5Browser, RectangleIsDrawnAtItsPlacement)
{
    const auto convert = test::InstalledProgram("convert");
    if (convert.empty()) GTEST_SKIP() << "ImageMagick is not installed";
    const ScratchDir folder;
    const auto page = test::html5::ExportPage(folder, test::kit::OneRectangle(), PlayerScript());
    const auto picture = folder / "page.png";
    const auto shot = test::ChromiumScreenshot(chromium_, folder.path(), page.path, picture, 550, 400);
    ASSERT_TRUE(std::filesystem::exists(picture)) << shot.err;
    // The rectangle's placement is printed in the document; sample inside and outside it.
    const auto pixel = [&](int x, int y) {
        return test::RunCommand(convert.string(), {picture.string(), "-format",
                                                   "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]",
                                                   "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y),
                                                   "info:"})
            .out;
    };
    const Json::Value& placement = page.data["MainFrame"]["ShowFrame"][0];
    const std::string matrix = placement["matrix"].asString();
    int tx = 0, ty = 0;
    ASSERT_EQ(std::sscanf(matrix.c_str(), "%*[^,],%*[^,],%*[^,],%*[^,],%d,%d", &tx, &ty), 2) << matrix;
    EXPECT_EQ(pixel(tx + 50, ty + 25), "255,0,0");
    EXPECT_EQ(pixel(tx + 150, ty + 25), "255,255,255");
}

} // namespace
