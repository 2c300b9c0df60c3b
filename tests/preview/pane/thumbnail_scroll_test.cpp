// A long category in the thumbnail list: pictures scrolled away leave
// memory and come back from the thumbnail cache, never drawn twice.
#include "controls/thumbnail_list.h"
#include "preview/pane/movie_thumbnails.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <map>

namespace kvx {

namespace {

// The real source with its cache, drawing each item in a solid colour of
// its own and counting the drawings.
class CountingThumbnails : public MovieThumbnails {
public:
    wxBitmap RenderThumbnail(const ThumbnailItem& item) override
    {
        ++renders[item.data];
        wxImage image(96, 96);
        image.SetRGB(wxRect(0, 0, 96, 96), uint8_t(item.data), uint8_t(item.data >> 8), 0x80);
        return wxBitmap(image);
    }
    std::map<int64_t, int> renders;
};

TEST(ThumbnailScroll, TenThousandItems_ScrolledDownAndBack_EachDrawnOnceAndFewHeld)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "thumbnails");
    auto* list = new ThumbnailList;
    ASSERT_TRUE(list->Create(frame, wxID_ANY));
    frame->SetClientSize(1000, 700);
    list->SetSize(0, 0, 1000, 700);
    CountingThumbnails pictures;
    pictures.Restart();
    list->SetSource(&pictures);
    for (int i = 0; i < 10000; ++i) {
        ThumbnailItem item;
        item.caption = u"shape " + std::u16string(1, char16_t(u'0' + i % 10)) + char16_t(0x100 + i);
        item.data = i;
        list->AddItem(std::move(item));
    }
    list->UpdateScrollBars();
    frame->Show();
    test::PumpEvents();

    // Each step's pictures, those a paint left for the next ones too, until no
    // more come (a loaded machine paints them over more rounds).
    const auto settle = [&pictures] {
        for (int round = 0, quiet = 0, before = -1; quiet < 10 && round < 1000; ++round) {
            test::PumpEvents(1);
            quiet = int(pictures.renders.size()) == before ? quiet + 1 : 0;
            before = int(pictures.renders.size());
        }
    };
    const int page = list->GetClientSize().y;
    for (int step = 0; step < 25; ++step) {
        list->ScrollBy(page / 2);
        list->Update();
        settle();
    }
    const size_t drawn = pictures.renders.size();
    EXPECT_GT(drawn, 500u);
    for (int step = 0; step < 25; ++step) {
        list->ScrollBy(-page / 2);
        list->Update();
        settle();
    }
    EXPECT_EQ(list->Grid().ScrollOffset(), 0);
    EXPECT_EQ(pictures.renders.size(), drawn);
    for (const auto& [item, count] : pictures.renders) EXPECT_EQ(count, 1) << item;
    EXPECT_LT(list->HeldPictureCount(), drawn / 2);
    EXPECT_TRUE(list->HasPicture(0));  // back from the cache
    frame->Destroy();
}

} // namespace

} // namespace kvx
