// Fonts drawn and measured with the installed fonts. The tests pin
// DejaVu Sans (fonts-dejavu-core); "Arial" is whatever fontconfig gives for
// it, so the tests compare with it rather than with numbers.
#include "model/support/model_streams.h"
#include "model/text/glyph_contours.h"

#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/text/font.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

namespace {

// The size is compared first, since the unsigned subtraction would wrap if the text were shorter
// than the ending.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The records of a shape as its stream, to compare two outlines.
test::ByteVector Outline(zelShape& shape)
{
    return test::Streamed(shape);
}

class DejaVuFont : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a different installed font is
    // reported once by its path and not as a string of wrong measurements.
    void SetUp() override
    {
        if (!EndsWith(font.GetSystemFontPath(), "/DejaVuSans.ttf"))
            GTEST_FAIL() << "DejaVu Sans (fonts-dejavu-core) is not what fontconfig gives: "
                         << font.GetSystemFontPath();
    }
    // Declared before the font, so it is built first and destroyed last.
    ModelRun run;
    zelFont font{"DejaVu Sans", false, false};
};

TEST_F(DejaVuFont, LetterOIsTwoClosedContoursInsideItsAdvanceAndLineBox)
{
    const zelShape& o = *font.GetGlyphShape('o', false);
    const auto contours = test::Contours(o);
    ASSERT_EQ(contours.size(), 2u);
    const SystemFontMetrics& metrics = font.GetTextMetrics();
    // A second code of 0 means no following character, which gives the advance without kerning.
    const int32_t advance = font.GetAdvance('o', 0);
    EXPECT_GT(advance, 0);
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
    for (const auto& contour : contours) {
        EXPECT_EQ(contour.front(), contour.back()) << "open contour";
        for (const IntPoint p : contour) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, advance);
            EXPECT_GE(p.y, -metrics.ascent);  // y grows downward
            EXPECT_LE(p.y, metrics.descent);
        }
    }
    // Only the first contour selects the fill; the shape has no style of its own.
    int fills = 0;
    // stateFillStyle1 is 1 in a style change that sets the fill, so the sum counts how often the
    // outline selects one.
    for (const auto& record : o.records)
        if (record->Kind() == ShapeRecordStyleChange)
            fills += static_cast<const zelShapeRecordChange&>(*record).stateFillStyle1;
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(o.fillStyles.empty());
    // An 'o' is about half an em high at 1020 units to the em.
    int32_t top = 0, bottom = 0;
    // Both start at 0, so the baseline is always inside the measured span. The accepted 540 to 600
    // units are 0.53 to 0.59 of an em.
    for (const auto& contour : contours)
        for (const IntPoint p : contour) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    EXPECT_NEAR(bottom - top, 570, 30);
}

TEST_F(DejaVuFont, AdvanceOfAPairAddsItsKerning)
{
    const int32_t kerning = font.GetKerning('A', 'V');
    EXPECT_LT(kerning, 0);
    EXPECT_EQ(font.GetAdvance('A', 'V'), font.GetAdvance('A', 0) + kerning);
    EXPECT_EQ(font.GetKerning('A', 'x'), 0);
}

// The second argument of GetGlyphShape forces a rebuild. Without it, a code drawn before gives the
// same shape and adds nothing to UsedCodes.
TEST_F(DejaVuFont, OutlinesAreCachedAndRebuildingAppendsTheCodeAgain)
{
    zelShape* first = font.GetGlyphShape('a', false);
    EXPECT_EQ(font.GetGlyphShape('a', false), first);
    font.GetGlyphShape('b', false);
    EXPECT_EQ(font.UsedCodes(), (std::vector<uint16_t>{'a', 'b'}));
    zelShape* rebuilt = font.GetGlyphShape('a', true);
    EXPECT_EQ(font.UsedCodes(), (std::vector<uint16_t>{'a', 'b', 'a'}));
    EXPECT_EQ(font.GetGlyphShape('a', false), rebuilt);
    // 'a' now stands at positions 0 and 2, and the first one counts.
    EXPECT_EQ(font.GetGlyphIndex('a'), 0);
    EXPECT_EQ(font.GetGlyphIndex('b'), 1);
    // 'z' was not drawn: 0 is also the answer for a code that is not in the list, so the index
    // alone does not tell it from 'a'.
    EXPECT_EQ(font.GetGlyphIndex('z'), 0);
}

TEST_F(DejaVuFont, CopyMeasuresWithTheCopiedFace)
{
    zelFont target("Arial", true, false);
    // Fills the target's cache with an Arial outline, which Copy must drop for the outlines below
    // to match.
    target.GetGlyphShape('o', false);
    ASSERT_EQ(font.Copy(&target), 1);
    EXPECT_EQ(target.faceName, "DejaVu Sans");
    EXPECT_EQ(target.bold, 0);
    EXPECT_EQ(target.GetSystemFontPath(), font.GetSystemFontPath());
    // Checked before the next line, because drawing 'o' adds its code again.
    EXPECT_TRUE(target.UsedCodes().empty());
    EXPECT_EQ(Outline(*target.GetGlyphShape('o', false)), Outline(*font.GetGlyphShape('o', false)));
    EXPECT_EQ(font.Copy(nullptr), -1);
}

// The fallback affects the drawing and measuring only. The missing name is kept in the font and in
// its stream, so the face can be used where it is installed.
TEST(Font, FaceNotInstalledDrawsWithArialAndKeepsItsName)
{
    ModelRun run;
    zelFont missing("Korvex No Such Face", false, true);
    zelFont arial("Arial", false, true);
    EXPECT_EQ(missing.GetSystemFontPath(), arial.GetSystemFontPath());
    EXPECT_EQ(Outline(*missing.GetGlyphShape('g', false)), Outline(*arial.GetGlyphShape('g', false)));
    EXPECT_EQ(missing.GetAdvance('g', 0), arial.GetAdvance('g', 0));
    EXPECT_EQ(missing.GetFontName(), "Korvex No Such Face");

    zelFont back;
    ASSERT_EQ(test::ReadBack(back, test::Streamed(missing)), "");
    EXPECT_TRUE(back.Matches("Korvex No Such Face", false, true));
}

TEST(Font, UnnamedFontDrawsWithArial)
{
    ModelRun run;
    zelFont font("DejaVu Sans", false, false);
    // Replaces the installed face the font was made with, so the path below must change from
    // DejaVu Sans to what Arial gives.
    font.SetUnnamed();
    EXPECT_EQ(font.GetFontName(), "unnamed font");
    EXPECT_EQ(font.GetSystemFontPath(), zelFont("Arial", false, false).GetSystemFontPath());
}

// Character sets 129 and 130 give different answers although both are Korean, so the mapping
// cannot treat them as one.
TEST(Font, HangulCharacterSetHasNoLanguageButJohabIsKorean)
{
    EXPECT_EQ(zelFont::LanguageCodeOf(129), zelFont::kLanguageNone);
    EXPECT_EQ(zelFont::LanguageCodeOf(130), 3);
    EXPECT_EQ(zelFont::LanguageCodeOf(0), zelFont::kLanguageLatin);
    ModelRun run;
    EXPECT_EQ(zelFont("DejaVu Sans", false, false).GetLanguageCode(), zelFont::kLanguageLatin);
}

TEST(Font, CloneCarriesNameStyleAndDivisor)
{
    ModelRun run;
    zelFont font("DejaVu Sans", true, true);
    font.wideCodes = 1;
    font.glyphScaleDivisor = 20;
    font.characterId = 7;
    const auto clone = font.Clone();
    // Clone returns a more general type; the cast to a reference throws if the copy is not a
    // zelFont, which fails the test.
    const auto& copy = dynamic_cast<const zelFont&>(*clone);
    EXPECT_TRUE(copy.Matches("DejaVu Sans", true, true));
    EXPECT_EQ(copy.wideCodes, 1);
    EXPECT_EQ(copy.glyphScaleDivisor, 20);
    EXPECT_EQ(copy.characterId, 7);
}

// Run by ctest with a fontconfig setup that holds no font (see
// tests/CMakeLists.txt); skipped where fonts are installed.
TEST(FontWithoutSystemFonts, GlyphsAreEmptyAndKeptByTheFont)
{
    ModelRun run;
    zelFont font("Korvex No Such Face", false, false);
    // The path is empty only if the Arial fallback finds nothing either, so any usable installed
    // font skips the test.
    if (!font.GetSystemFontPath().empty()) GTEST_SKIP() << "fonts are installed";
    zelShape* glyph = font.GetGlyphShape('x', false);
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(glyph->records.empty());
    EXPECT_EQ(font.GetGlyphShape('x', false), glyph);
    // With no font to draw from, even a forced rebuild returns the same empty shape, and the code
    // is not added to UsedCodes. Callers get a shape they can read, not null, and measurements of
    // 0.
    EXPECT_EQ(font.GetGlyphShape('x', true), glyph);
    EXPECT_TRUE(font.UsedCodes().empty());
    EXPECT_EQ(font.GetGlyphIndex('x'), 0);
    EXPECT_EQ(font.GetAdvance('x', 'y'), 0);
    EXPECT_EQ(font.GetTextMetrics().height, 0);
}

} // namespace

} // namespace kvx
