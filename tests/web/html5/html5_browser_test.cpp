// The exported pages played by our player script in headless Chromium.
#include "html5_pages.h"

#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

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
    // The page as Chromium draws it in a window of the stage's size.
    std::string DrawnRgb(const ScratchDir& folder, const std::filesystem::path& page)
    {
        const auto picture = folder / "drawn.png";
        const auto shot = test::ChromiumScreenshot(chromium_, folder.path(), page, picture, kWidth, kHeight);
        EXPECT_TRUE(std::filesystem::exists(picture)) << shot.err;
        std::string rgb = test::RunCommand(convert_.string(), {picture.string(), "-depth", "8", "rgb:-"}).out;
        EXPECT_EQ(rgb.size(), size_t(kWidth) * kHeight * 3);
        return rgb.size() == size_t(kWidth) * kHeight * 3 ? rgb : std::string();
    }
    // The box of the dark pixels in the rows from top to bottom; empty when
    // nothing dark was drawn there.
    struct Ink {
        int left = kWidth, top = kHeight, right = -1, bottom = -1;
        bool Empty() const { return right < 0; }
        double MiddleX() const { return (left + right + 1) / 2.0; }
    };
    static Ink InkIn(const std::string& rgb, int top = 0, int bottom = kHeight)
    {
        Ink ink;
        for (int y = top; y < bottom && !rgb.empty(); ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (size_t(y) * kWidth + x);
                if (p[0] + p[1] + p[2] >= 3 * 128) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        return ink;
    }
    bool NeedsConvert()
    {
        convert_ = test::InstalledProgram("convert");
        return !convert_.empty();
    }
    static constexpr int kWidth = 550, kHeight = 400;
    std::filesystem::path chromium_;
    std::filesystem::path convert_;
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

// The kit's "A" is 800 of the 1024 units of the em high: at 24 pixels,
// 18.75 pixels, its left foot at the placement (50, 50), as the reference
// player draws it. A DefineFont2 has that em in every version.
TEST_F(Html5Browser, StaticTextGlyphsHaveTheEmOfTheirFontInEveryVersion)
{
    if (!NeedsConvert()) GTEST_SKIP() << "ImageMagick is not installed";
    for (const uint8_t version : {6, 10}) {
        SCOPED_TRACE(int(version));
        const ScratchDir folder;
        const auto page = test::html5::ExportPage(
            folder, test::html5::Retagged(test::kit::StaticTextWithFont(), version, 48, 48), PlayerScript());
        ASSERT_TRUE(page.exported);
        const Ink ink = InkIn(DrawnRgb(folder, page.path));
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR(ink.bottom - ink.top + 1, 18.75, 1.5);
        EXPECT_NEAR(ink.right - ink.left + 1, 18.75, 1.5);
        EXPECT_NEAR(ink.left, 50, 1);
        EXPECT_NEAR(ink.bottom + 1, 50, 1);
    }
}

// "WWWW" in 400-pixel boxes from x 50 to 450, with the player's 2-pixel
// gutter on each side, where the reference player draws it.
TEST_F(Html5Browser, EditTextsAreDrawnAtTheirAlignment)
{
    if (!NeedsConvert()) GTEST_SKIP() << "ImageMagick is not installed";
    const ScratchDir folder;
    const auto page = test::html5::ExportPage(folder, test::html5::AlignedEditTexts(), PlayerScript());
    ASSERT_TRUE(page.exported);
    const std::string rgb = DrawnRgb(folder, page.path);
    enum Place { Left, Right, Centre };
    const struct {
        const char* text;
        Place place;
    } rows[] = {{"plain, left", Left},        {"plain, right", Right},          {"plain, centre", Centre},
                {"html, right", Right}, {"html, centre", Centre}, {"html, record left, paragraph CENTER", Centre}};
    for (size_t row = 0; row < std::size(rows); ++row) {
        SCOPED_TRACE(rows[row].text);
        const int top = 10 + 60 * int(row);
        const Ink ink = InkIn(rgb, top, top + 40);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GT(ink.right - ink.left, 40) << "four letters 24 pixels high";
        switch (rows[row].place) {
        case Left: EXPECT_NEAR(ink.left, 53, 3); break;
        case Right: EXPECT_NEAR(ink.right + 1, 447, 3); break;
        case Centre: EXPECT_NEAR(ink.MiddleX(), 250, 3); break;
        }
    }
}

// The box's text starts 2 pixels inside its left edge at x 50. "WWWW"
// underlined gets a bar across its whole width below the letters (0.08 of
// the size below the baseline, as the picture draws it), where the letters
// alone touch their lowest row only at their points. A tab goes on to the
// paragraph's stop at 200 pixels, where the picture puts it.
TEST_F(Html5Browser, EditTextUnderlinesAndTabStopsAreDrawn)
{
    if (!NeedsConvert()) GTEST_SKIP() << "ImageMagick is not installed";
    const auto dark = [](const std::string& rgb, int x, int y) {
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (size_t(y) * kWidth + x);
        return p[0] + p[1] + p[2] < 3 * 128;
    };
    const struct {
        const char* html;
        bool underlined;
    } texts[] = {{"<p><font size=\"24\">WWWW</font></p>", false},
                 {"<p><font size=\"24\"><u>WWWW</u></font></p>", true}};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.html);
        const ScratchDir folder;
        const auto page = test::html5::ExportPage(folder, test::html5::HtmlEditText(text.html), PlayerScript());
        ASSERT_TRUE(page.exported);
        const std::string rgb = DrawnRgb(folder, page.path);
        const Ink ink = InkIn(rgb);
        ASSERT_FALSE(ink.Empty());
        int inked = 0;
        for (int x = ink.left; x <= ink.right; ++x) inked += dark(rgb, x, ink.bottom);
        if (text.underlined)
            EXPECT_GE(inked, (ink.right - ink.left + 1) * 9 / 10);
        else
            EXPECT_LT(inked, (ink.right - ink.left + 1) / 2);
    }

    const ScratchDir folder;
    const auto page = test::html5::ExportPage(
        folder,
        test::html5::HtmlEditText("<textformat tabstops=\"[200]\"><p><font size=\"24\">W\tW</font></p></textformat>"),
        PlayerScript());
    ASSERT_TRUE(page.exported);
    const std::string rgb = DrawnRgb(folder, page.path);
    int second = -1;
    for (int x = 80; x < kWidth && second < 0; ++x)
        for (int y = 0; y < 60 && second < 0; ++y)
            if (dark(rgb, x, y)) second = x;
    EXPECT_NEAR(second, 50 + 2 + 200, 2);
}

} // namespace

} // namespace kvx
