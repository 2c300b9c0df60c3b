// Edit texts as the player draws them: in device fonts (the generic names
// and faces the movie has no outlines for) through the installed fonts,
// with their colour, alignment, margins, leading, word wrap and HTML, and
// only inside their box.
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/render/vg_device.h"
#include "model/text/device_font.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kvx {

namespace {

constexpr uint32_t kEditTextPaper = 0xFFFFFFFF;

// Where the pixels that are not the white paper lie, in pixels.
struct Ink {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int count = 0;
    // The first rows of the runs of rows holding ink: the lines of a text.
    std::vector<int> bandTops;
};

// Within a blend of the edge's antialiasing of the colour.
bool NearColour(uint32_t pixel, uint32_t colour)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) > 64) return false;
    return true;
}

// Every pixel but the paper, or only those near the colour.
Ink InkOf(const Bitmap32& picture, uint32_t colour = 0)
{
    Ink ink;
    bool lastRowInked = false;
    for (int y = 0; y < picture.height; ++y) {
        bool rowInked = false;
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t pixel = picture.At(x, y);
            if (pixel == kEditTextPaper || (colour != 0 && !NearColour(pixel, colour))) continue;
            rowInked = true;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
        if (rowInked && !lastRowInked) ink.bandTops.push_back(y);
        lastRowInked = rowInked;
    }
    return ink;
}

class EditTextRender : public ::testing::Test {
protected:
    // A plain edit text of 12 pixels in red, in a box of the size (pixels)
    // at (20, 20) pixels of a 300 x 200 picture.
    zelText& Text(std::u16string initial, const char* face = "_sans", int width = 200, int height = 40)
    {
        zelText& text = *texts_.emplace_back(std::make_unique<zelText>());
        text.kind = zelText::kDynamic;
        text.bounds.Set(400, 400, 400 + width * 20, 400 + height * 20);
        zelDynaTextInfo& info = text.dynaInfo;
        info.SetHasFont(true);
        info.font = zelDataKeeper::Instance().Library().GetOrCreateFont(face, false, false);
        info.fontHeight = 240;
        info.SetHasTextColor(true);
        info.textColor = zelColor(255, 0, 0);
        info.SetHasText(true);
        info.initialText = std::move(initial);
        return text;
    }

    static std::unique_ptr<Bitmap32> Draw(zelText& text)
    {
        CVGDevice device;
        device.background = zelColor(255, 255, 255);
        if (!device.Create(300, 200)) return nullptr;
        device.Clear();
        device.DrawCharacter(&text, 0, zelMatrix(), zelCxform());
        return device.TakeBitmap();
    }

    ModelRun run_;
    std::vector<std::unique_ptr<zelText>> texts_;
};

TEST_F(EditTextRender, DeviceFontTextsDrawInTheirColourInsideTheirBox)
{
    for (const char* face : {"_sans", "_serif", "_typewriter", "No Such Face Anywhere"}) {
        SCOPED_TRACE(face);
        const auto picture = Draw(Text(u"Press Finished when done", face));
        ASSERT_NE(picture, nullptr);
        const Ink red = InkOf(*picture, 0xFFFF0000);
        EXPECT_GT(red.count, 20);
        const Ink all = InkOf(*picture);
        // Left aligned past the 2-pixel gutter, the first line's capitals
        // below it.
        EXPECT_GE(all.left, 22);
        EXPECT_LE(all.left, 24);
        EXPECT_GE(all.top, 22);
        EXPECT_LE(all.bottom, 60);
        EXPECT_EQ(all.bandTops.size(), 1u);
    }
}

TEST_F(EditTextRender, ABorderFramesTheBoxWhereTheBoxIs)
{
    zelText& text = Text(u"");
    text.dynaInfo.SetBorder(true);
    const auto picture = Draw(text);
    // The box spans (20, 20) to (220, 60) pixels; the line's pixels start there.
    EXPECT_EQ(picture->At(20, 40), 0xFF000000u);
    EXPECT_EQ(picture->At(220, 40), 0xFF000000u);
    EXPECT_EQ(picture->At(120, 60), 0xFF000000u);
    EXPECT_EQ(picture->At(120, 40), kEditTextPaper);
    EXPECT_EQ(picture->At(5, 5), kEditTextPaper);
}

TEST_F(EditTextRender, GenericNamesTakeFontconfigsSansSerifAndMonospaceFaces)
{
    const std::string sans = DeviceFontFamily("_sans", false, false);
    const std::string serif = DeviceFontFamily("_serif", false, false);
    const std::string typewriter = DeviceFontFamily("_typewriter", false, false);
    ASSERT_FALSE(sans.empty());
    EXPECT_NE(sans, serif);
    EXPECT_NE(sans, typewriter);
    zelFont& mono = *zelDataKeeper::Instance().Library().GetOrCreateFont(typewriter, false, false);
    EXPECT_EQ(mono.GetAdvance(u'i', 0), mono.GetAdvance(u'W', 0));
    // A face that is installed is drawn with itself.
    EXPECT_EQ(DeviceFontFamily("DejaVu Serif", false, false), "DejaVu Serif");
}

TEST_F(EditTextRender, AlignmentAndMarginsPlaceTheLineInTheBox)
{
    enum Edge { kLeftEdge, kCentre, kRightEdge };
    struct Case {
        uint8_t alignment;  // as DefineEditText has it: 0 left, 1 right, 2 center
        int16_t leftMargin, rightMargin;  // twips
        Edge edge;
        int at;  // pixels
    };
    // The box spans 20..220 pixels; the gutter is 2 pixels a side.
    const Case cases[] = {{0, 0, 0, kLeftEdge, 22},  {0, 400, 0, kLeftEdge, 42}, {2, 0, 0, kCentre, 120},
                          {2, 400, 0, kCentre, 130}, {1, 0, 0, kRightEdge, 218}, {1, 0, 600, kRightEdge, 188}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.alignment) << " " << c.leftMargin << " " << c.rightMargin);
        zelText& text = Text(u"Done");
        text.dynaInfo.alignment = c.alignment;
        text.dynaInfo.leftMargin = c.leftMargin;
        text.dynaInfo.rightMargin = c.rightMargin;
        const Ink ink = InkOf(*Draw(text));
        ASSERT_GT(ink.count, 0);
        const int found = c.edge == kLeftEdge ? ink.left : c.edge == kCentre ? (ink.left + ink.right) / 2 : ink.right;
        EXPECT_NEAR(found, c.at, 2);
    }
}

TEST_F(EditTextRender, WordWrapBreaksAtSpacesElseTheLineIsCutAtTheBox)
{
    const std::u16string words = u"one two three four five six seven";
    zelText& wrapped = Text(words, "_sans", 80, 120);
    wrapped.dynaInfo.SetMultiline(true);
    wrapped.dynaInfo.SetWordWrap(true);
    const Ink lines = InkOf(*Draw(wrapped));
    EXPECT_GE(lines.bandTops.size(), 3u);
    EXPECT_LE(lines.right, 100);

    const Ink cut = InkOf(*Draw(Text(words, "_sans", 80, 120)));
    EXPECT_EQ(cut.bandTops.size(), 1u);
    EXPECT_GT(cut.right, 95);
    EXPECT_LE(cut.right, 100);
}

TEST_F(EditTextRender, LineBreaksStartLinesThatTheLeadingSpaces)
{
    struct Case {
        const char16_t* text;
        int16_t leading;  // twips
        int extraGap;     // pixels more between the two lines than without leading
    };
    const Case cases[] = {{u"TT\rTT", 0, 0}, {u"TT\nTT", 0, 0}, {u"TT\r\nTT", 0, 0}, {u"TT\rTT", 200, 10}};
    int plainGap = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leading << " " << std::u16string(c.text).size());
        zelText& text = Text(c.text, "_sans", 200, 100);
        text.dynaInfo.SetMultiline(true);
        text.dynaInfo.leading = c.leading;
        const Ink ink = InkOf(*Draw(text));
        ASSERT_EQ(ink.bandTops.size(), 2u);
        const int gap = ink.bandTops[1] - ink.bandTops[0];
        if (&c == cases) plainGap = gap;
        EXPECT_NEAR(gap - plainGap, c.extraGap, 1);
    }
}

TEST_F(EditTextRender, HtmlTextTakesTheColoursOfItsFontTags)
{
    zelText& text = Text(u"<P ALIGN=\"CENTER\"><FONT FACE=\"_sans\" SIZE=\"12\" COLOR=\"#0000FF\">Blue</FONT> "
                         u"red</P>");
    text.dynaInfo.SetHtml(true);
    const auto picture = Draw(text);
    EXPECT_GT(InkOf(*picture, 0xFF0000FF).count, 20);
    EXPECT_GT(InkOf(*picture, 0xFFFF0000).count, 20);
    const Ink all = InkOf(*picture);
    EXPECT_NEAR((all.left + all.right) / 2, 120, 3);
}

// The HTML a player lays out, case aside: paragraph alignment, line
// breaks, list items and the margins and indents of TEXTFORMAT.
TEST_F(EditTextRender, HtmlParagraphsBreaksListsAndTextFormatsPlaceTheirLines)
{
    enum Edge { kLeftEdge, kCentre, kRightEdge };
    struct Case {
        const char16_t* html;
        Edge edge;
        int at;  // pixels, of the first line
        size_t lines;
    };
    // The box spans 20..220 pixels; the gutter is 2 pixels a side.
    const Case cases[] = {
        {u"<p align=\"center\">Done</p>", kCentre, 120, 1},
        {u"<P ALIGN=\"RIGHT\">Done</P>", kRightEdge, 218, 1},
        {u"<p align=\"right\">Done</p><p>Done</p>", kRightEdge, 218, 2},
        {u"<p>Done<br>Done</p>", kLeftEdge, 22, 2},
        {u"Done<sbr/>Done<br/>Done", kLeftEdge, 22, 3},
        {u"<textformat leftmargin=\"20\">Done</textformat>", kLeftEdge, 42, 1},
        {u"<textformat indent=\"10\"><p>Done</p></textformat>", kLeftEdge, 32, 1},
        {u"<textformat blockindent=\"30\" rightmargin=\"40\"><p align=\"right\">Done</p></textformat>", kRightEdge,
         178, 1},
        // The bullet half way to the item's text, 36 pixels in.
        {u"<li>Done</li><li>Done</li>", kLeftEdge, 22 + 18 + 1, 2},
    };
    for (const Case& c : cases) {
        const std::u16string html = c.html;
        SCOPED_TRACE(std::string(html.begin(), html.end()));
        zelText& text = Text(c.html, "_sans", 200, 100);
        text.dynaInfo.SetHtml(true);
        text.dynaInfo.SetMultiline(true);
        const Ink ink = InkOf(*Draw(text));
        ASSERT_GT(ink.count, 0);
        const int found = c.edge == kLeftEdge ? ink.left : c.edge == kCentre ? (ink.left + ink.right) / 2 : ink.right;
        EXPECT_NEAR(found, c.at, 3);
        EXPECT_EQ(ink.bandTops.size(), c.lines);
    }
}

TEST_F(EditTextRender, HtmlLeadingAndTabStopsSpaceTheText)
{
    zelText& plain = Text(u"TT<br>TT", "_sans", 200, 100);
    plain.dynaInfo.SetHtml(true);
    const Ink near = InkOf(*Draw(plain));
    zelText& spaced = Text(u"<textformat leading=\"10\">TT<br>TT</textformat>", "_sans", 200, 100);
    spaced.dynaInfo.SetHtml(true);
    const Ink far = InkOf(*Draw(spaced));
    ASSERT_EQ(near.bandTops.size(), 2u);
    ASSERT_EQ(far.bandTops.size(), 2u);
    EXPECT_NEAR((far.bandTops[1] - far.bandTops[0]) - (near.bandTops[1] - near.bandTops[0]), 10, 1);

    // The T after the tab starts at the stop, 100 pixels past the gutter.
    zelText& tabbed = Text(u"<textformat tabstops=\"[60,100]\">T\tT</textformat>", "_sans", 200, 100);
    tabbed.dynaInfo.SetHtml(true);
    const auto picture = Draw(tabbed);
    const Ink right = InkOf(*picture);
    EXPECT_NEAR(right.right, 22 + 60 + 7, 3);
}

TEST_F(EditTextRender, UnderlinedTextHasABarUnderItsWholeWidth)
{
    const auto widestRow = [](const Bitmap32& picture) {
        int widest = 0;
        for (int y = 0; y < picture.height; ++y) {
            int run = 0;
            for (int x = 0; x < picture.width; ++x) {
                run = picture.At(x, y) == kEditTextPaper ? 0 : run + 1;
                widest = std::max(widest, run);
            }
        }
        return widest;
    };
    zelText& plain = Text(u"Done Done", "_sans");
    plain.dynaInfo.SetHtml(true);
    zelText& underlined = Text(u"<u>Done Done</u>", "_sans");
    underlined.dynaInfo.SetHtml(true);
    const auto without = Draw(plain), with = Draw(underlined);
    const Ink ink = InkOf(*without), inkUnder = InkOf(*with);
    EXPECT_LT(widestRow(*without), ink.right - ink.left - 8);
    EXPECT_GE(widestRow(*with), ink.right - ink.left - 1);
    EXPECT_GT(inkUnder.bottom, ink.bottom);
    EXPECT_GT(InkOf(*with, 0xFFFF0000).count, InkOf(*without, 0xFFFF0000).count + 40);
}

// Justified lines (the text's own alignment 3, or a paragraph's) reach the
// box's right edge; the paragraph's last line stays left.
TEST_F(EditTextRender, JustifiedLinesButTheLastFillTheLine)
{
    const std::u16string words = u"one two three four five six seven";
    for (const bool html : {false, true}) {
        SCOPED_TRACE(html);
        zelText& text = Text(html ? u"<p align=\"justify\">" + words + u"</p>" : words, "_sans", 80, 120);
        text.dynaInfo.SetHtml(html);
        text.dynaInfo.alignment = html ? 0 : 3;
        text.dynaInfo.SetMultiline(true);
        text.dynaInfo.SetWordWrap(true);
        const auto picture = Draw(text);
        const Ink lines = InkOf(*picture);
        ASSERT_GE(lines.bandTops.size(), 3u);
        // The first line ends at the gutter, 98 pixels in.
        Ink first;
        for (int y = lines.bandTops[0]; y < lines.bandTops[1]; ++y)
            for (int x = 0; x < picture->width; ++x)
                if (picture->At(x, y) != kEditTextPaper) first.right = std::max(first.right, x + 1);
        EXPECT_NEAR(first.right, 98, 2);
        // The last line's right edge stays well inside.
        Ink last;
        for (int y = lines.bandTops.back(); y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                if (picture->At(x, y) != kEditTextPaper) last.right = std::max(last.right, x + 1);
        EXPECT_LT(last.right, 90);
    }
}

} // namespace

} // namespace kvx
