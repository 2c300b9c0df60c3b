/*
 * Drives the thumbnail list window with real mouse and key input and looks at its drawing, its
 * events and its use of a picture source. When an item is drawn, the list asks the source for a
 * kept picture by caption and has one rendered if there is none; ColourSource counts these
 * renderings. Selection and focus are read from the grid inside the list, and events are caught on
 * the frame above it. Fill must finish drawing before a test counts pictures or clicks.
 */
#include "controls/thumbnail_list.h"

#include "ui_actions.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace kvx {

namespace {

// Draws every item in one colour and keeps its pictures by caption.
class ColourSource : public ThumbnailSource {
public:
    wxBitmap FindThumbnail(const std::u16string& caption) override
    {
        const auto found = kept.find(caption);
        // An invalid bitmap means that nothing is kept under this caption.
        return found == kept.end() ? wxBitmap() : found->second;
    }
    void StoreThumbnail(const std::u16string& caption, const wxBitmap& picture) override { kept[caption] = picture; }
    wxBitmap RenderThumbnail(const ThumbnailItem& item) override
    {
        ++renders;
        rendered.push_back(item.caption);
        wxImage image(96, 96);
        image.SetRGB(wxRect(0, 0, 96, 96), 20, 160, 40);
        return wxBitmap(image);
    }
    std::map<std::u16string, wxBitmap> kept;
    std::vector<std::u16string> rendered;
    int renders = 0;
};

class ThumbnailListTest : public ::testing::Test {
protected:
    ThumbnailListTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "thumbnails", wxPoint(0, 0), wxSize(460, 420));
        list = new ThumbnailList;
        list->Create(frame, 1004);
        list->SetSource(&source);
        // The extra long of the event carries the item's index. Item data is 1000 plus the index,
        // so the two cannot be mistaken for each other.
        frame->Bind(EVT_THUMBNAIL_ACTIVATE, [this](wxCommandEvent& e) { activated.push_back(int(e.GetExtraLong())); });
        frame->Bind(EVT_THUMBNAIL_DELETE, [this](wxCommandEvent&) { ++deletes; });
        // The event is used as a signal only; which marks changed is read from the list while it
        // is being handled.
        frame->Bind(EVT_THUMBNAIL_MARKS, [this](wxCommandEvent&) { toggled = list->ToggledMarks(); });
        frame->Show();
        test::WaitUntilDrawn(*frame);
    }
    ~ThumbnailListTest() override { frame->Destroy(); }

    void Fill(int count, int category = 0)
    {
        list->DeleteAllItems();
        for (int i = 0; i < count; ++i) {
            ThumbnailItem item;
            // The source keeps pictures by caption, so captions must differ: item 0 is "shape A0",
            // item 27 "shape B1". Past 260 items the last character runs on beyond '9' and the
            // captions stay distinct even for 40000.
            item.caption = u"shape " + std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'0' + i / 26);
            item.data = 1000 + i;
            item.category = category;
            list->AddItem(item);
        }
        list->UpdateScrollBars();
        test::WaitUntilDrawn(*list);
    }
    wxPoint PictureOf(int index) const
    {
        return list->Grid().GetItemRect(index).GetTopLeft() + wxPoint(48, 48);
    }
    wxPoint LabelOf(int index) const
    {
        const ThumbnailGrid& grid = list->Grid();
        const wxRect label = grid.GetLabelRect(grid.GetItemRect(index), index);
        return label.GetTopLeft() + wxPoint(label.width / 2 + 6, label.height / 2);
    }

    wxFrame* frame;
    ThumbnailList* list;
    ColourSource source;
    std::vector<int> activated;
    std::vector<int> toggled;
    int deletes = 0;
};

TEST_F(ThumbnailListTest, Clicks_SelectToggleMarksAndActivate)
{
    Fill(6);
    test::ClickAt(*list, PictureOf(1));
    // Bit 1 is selected, bit 2 the focus; the click on the label below adds bit 4 for the mark.
    EXPECT_EQ(list->GetItemState(1), 1u | 2u);
    test::ClickAt(*list, LabelOf(1));
    EXPECT_EQ(toggled, (std::vector<int>{1}));
    EXPECT_EQ(list->GetItemState(1), 1u | 2u | 4u);

    // The last argument makes this a double click, which selects the item as well as activating
    // it.
    test::ClickAt(*list, PictureOf(4), true);
    EXPECT_EQ(activated, (std::vector<int>{4}));
    EXPECT_EQ(list->Grid().Selection(), (std::vector<int>{4}));

    test::PressKey(*list, WXK_RIGHT);
    EXPECT_EQ(list->Grid().FocusItem(), 5);
    test::PressKey(*list, WXK_DELETE);
    EXPECT_EQ(deletes, 1);
}

// Home and End move the focus to the ends of a list thousands of items long.
TEST_F(ThumbnailListTest, EndAndHome_GoToTheLastAndTheFirstItemOfAThousandsLongList)
{
    constexpr int count = 5000;
    Fill(count);
    test::ClickAt(*list, PictureOf(0));
    const wxRect inner = list->Grid().InnerRect();
    test::PressKey(*list, WXK_END);
    EXPECT_EQ(list->Grid().FocusItem(), count - 1);
    EXPECT_EQ(list->Grid().Selection(), (std::vector<int>{count - 1}));
    // GetItemRect follows the scroll offset, so an item lies inside the fixed inner rectangle only
    // if the list has scrolled to it.
    EXPECT_TRUE(inner.Contains(list->Grid().GetItemRect(count - 1)));
    test::PressKey(*list, WXK_HOME);
    EXPECT_EQ(list->Grid().FocusItem(), 0);
    EXPECT_TRUE(inner.Contains(list->Grid().GetItemRect(0)));
}

TEST_F(ThumbnailListTest, RubberBand_SelectsWhatItCoversAndEscapeDropsIt)
{
    Fill(8);
    const wxRect last = list->Grid().GetItemRect(6);
    // From the empty margin at the top left across items 0, 1, 4 and 5.
    test::DragFromTo(*list, wxPoint(2, 2), wxPoint(last.x - 40, last.y + 60));
    EXPECT_EQ(list->Grid().Selection(), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_FALSE(list->Grid().InBand());

    wxUIActionSimulator input;
    test::KeepApartFromLastClick(list->ClientToScreen(wxPoint(2, 2)));
    input.MouseMove(list->ClientToScreen(wxPoint(2, 2)));
    test::PumpEvents(5);
    input.MouseDown();
    test::PumpEvents(5);
    // The point is 78 pixels into item 2 both ways, so the band covers the first three items of
    // the top row.
    input.MouseMove(list->ClientToScreen(PictureOf(2) + wxPoint(30, 30)));
    // A loaded X server hands the press and the move over late: wait for the band.
    for (int round = 0; round < 200 && list->Grid().Selection().empty(); ++round) {
        wxMilliSleep(5);
        test::PumpEvents(1);
    }
    EXPECT_EQ(list->Grid().Selection(), (std::vector<int>{0, 1, 2}));
    // Escape comes while the button is still down. The release after it must not bring the
    // selection back.
    input.Char(WXK_ESCAPE);
    test::PumpEvents(5);
    input.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    EXPECT_TRUE(list->Grid().Selection().empty());
    EXPECT_EQ(list->Grid().FocusItem(), -1);
}

TEST_F(ThumbnailListTest, PicturesAreMadeOnceWhenShown_FocusStays)
{
    Fill(60);
    const int shown = source.renders;
    EXPECT_GT(shown, 0);
    // Of 60 items, those out of sight cost no rendering until they are scrolled to.
    EXPECT_LT(shown, 60);  // only the visible rows
    test::PressKey(*list, WXK_RIGHT);
    // Without a focus item, Right goes to the first one.
    EXPECT_EQ(list->Grid().FocusItem(), 0);
    list->ScrollBy(2000);
    test::WaitUntilDrawn(*list);
    EXPECT_GT(source.renders, shown);
    // New pictures do not take the keyboard's place away.
    EXPECT_EQ(list->Grid().FocusItem(), 0);

    // Shown again from the kept pictures.
    const int before = source.renders;
    // The list drops its own bitmaps but the source still has them, so drawing the top again must
    // not raise the count of renderings. Scrolling by -4000 goes well past the start and is
    // stopped there.
    list->ForgetPictures();
    list->ScrollBy(-4000);
    test::WaitUntilDrawn(*list);
    EXPECT_EQ(source.renders, before);
    EXPECT_TRUE(list->HasPicture(0));
}

// A list of tens of thousands fills at once: captions are measured as their
// items are drawn, and pictures slow to make come over several paints, the
// window answering in between, until every item in sight has its own.
TEST_F(ThumbnailListTest, LongList_MeasuresOnlyWhatItDraws_SlowPicturesComeOverSeveralPaints)
{
    // Each picture takes at least 25 ms, so the pictures in view cannot all be ready at once. The
    // base class still does the drawing and counting.
    struct SlowSource : ColourSource {
        wxBitmap RenderThumbnail(const ThumbnailItem& item) override
        {
            wxMilliSleep(25);
            return ColourSource::RenderThumbnail(item);
        }
    } slow;
    list->SetSource(&slow);
    int paints = 0;
    list->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        // This handler runs before the list's own one. Without Skip the list would never paint and
        // no picture would be made.
        event.Skip();
    });
    Fill(40000);
    int measured = 0;
    // captionWidth is negative until the caption has been measured, so this counts the measured
    // items: some, but far fewer than 40000.
    for (int i = 0; i < list->GetItemCount(); ++i) measured += list->Grid().Item(i).captionWidth >= 0;
    EXPECT_GT(measured, 0);
    EXPECT_LT(measured, 100);

    const std::vector<int> shown = list->Grid().GetCellRange(wxRect(list->GetClientSize()));
    ASSERT_GT(shown.size(), 4u);
    // Waits for the last visible item for at most 200 rounds, so a list that stops halfway fails
    // the checks below and does not hang.
    for (int i = 0; i < 200 && !list->HasPicture(shown.back()); ++i) test::PumpEvents(1);
    for (int index : shown) EXPECT_TRUE(list->HasPicture(index)) << index;
    EXPECT_GT(paints, 1);
    // `slow` ends with this function while the list lives until the fixture is destroyed, so the
    // list must point to the fixture's source again.
    list->SetSource(&source);
}

// Contrast of two colours as the luminance ratio of sRGB (1 to 21).
double Contrast(const wxColour& a, const wxColour& b)
{
    const auto luminance = [](const wxColour& c) {
        const auto linear = [](unsigned char v) {
            const double s = v / 255.0;
            // The sRGB curve is linear near black and a power of 2.4 above that.
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.Red()) + 0.7152 * linear(c.Green()) + 0.0722 * linear(c.Blue());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The label band darkens from bottom to top, so the caption's middle row
// stays readable along the whole width, selected or not.
TEST_F(ThumbnailListTest, CaptionBand_ShadesUpward_AndTheCaptionRowStaysReadable)
{
    Fill(2);
    // Item 1 is shown selected and item 0 not, so one picture of the screen covers both kinds of
    // band.
    list->SetFocus();
    list->Grid().SelectItem(1, false);
    const wxImage picture = test::ScreenPictureOf(*list);
    ASSERT_TRUE(picture.IsOk());
    const struct {
        int index;
        wxSystemColour text;
    } cases[] = {{0, wxSYS_COLOUR_WINDOWTEXT}, {1, wxSYS_COLOUR_HIGHLIGHTTEXT}};
    for (const auto& c : cases) {
        const wxRect item = list->Grid().GetItemRect(c.index);
        // The band is what remains of the item below its picture.
        const wxRect band(item.x, item.y + ThumbnailGrid::kPicture, item.width, item.height - ThumbnailGrid::kPicture);
        const auto at = [&picture](int x, int y) {
            return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
        };
        // Sampling near the right edge avoids the caption's letters, and 2 pixels in avoids the
        // edge itself.
        const int right = band.GetRight() - 2, middle = band.y + band.height / 2;
        EXPECT_EQ(at(right - 10, band.y + 1), at(right, band.y + 1)) << c.index;
        // Comparing the red channel is enough to show that the top row is darker than the bottom
        // one.
        EXPECT_LT(at(right, band.y + 1).Red(), at(right, band.GetBottom() - 1).Red()) << c.index;
        EXPECT_GE(Contrast(at(right, middle), wxSystemSettings::GetColour(c.text)), 3.0) << c.index;
    }
}

TEST_F(ThumbnailListTest, SoundsAndVideosShowPlaceholders_AKeptPictureWins)
{
    wxImage kept(96, 96);
    // "shape B0" is the caption Fill gives to item 1, so that item alone finds a kept picture.
    source.StoreThumbnail(u"shape B0", wxBitmap(kept));
    for (int category : {4, 5, 6, 7, 17, 18, 19}) {
        source.renders = 0;
        // Fill deletes the old items first, so with each category the list has to look the
        // pictures up again.
        Fill(3, category);
        // Items of these categories are not handed to the source for rendering; item 0 has no
        // picture of its own and item 1 shows the kept one.
        EXPECT_EQ(source.renders, 0) << category;
        EXPECT_FALSE(list->HasPicture(0)) << category;
        EXPECT_TRUE(list->HasPicture(1)) << category;
    }
    EXPECT_TRUE(test::SaveScreenshot("thumbnail-list-placeholders.png"));
}

} // namespace

} // namespace kvx
