// The thumbnail list scrolling over 2,000 items whose pictures are kept: the
// time of each repaint (goal: 16 ms or less) as the list moves down row by
// row and back.
//
//   xvfb-run -a build/release/bench/bench_thumbnail_list
#include "kept_pictures.h"

#include "controls/thumbnail_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

using namespace kvx;

// Starts wxWidgets by hand and never enters its main loop, so pending events are handled only
// where Yield is called. Without a display it returns 1.
int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    wxInitAllImageHandlers();
    {
        // The inner scope ends before wxEntryCleanup, so the pictures are gone before the library
        // shuts down. The frame is a heap object that goes through Destroy, not delete.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "thumbnails", wxPoint(0, 0), wxSize(1000, 800));
        auto* list = new ThumbnailList;
        list->Create(frame, wxID_ANY);
        bench::KeptPictures pictures;
        list->SetSource(&pictures);
        for (int i = 0; i < 2000; ++i) {
            ThumbnailItem item;
            item.caption = u"shape " + std::u16string(1, char16_t(u'0' + i % 10));
            item.data = i;
            list->AddItem(std::move(item));
        }
        frame->Show();
        list->SetSize(frame->GetClientSize());
        list->UpdateScrollBars();
        // Handles the events of showing and sizing now, so they do not fall into the first
        // measured repaint.
        wxTheApp->Yield();

        std::vector<double> times;
        const int row = list->Grid().CellHeight();
        for (int step = 0; step < 200; ++step) {
            // Half a row a step: 100 steps go down 50 rows and 100 come back. An odd height rounds
            // alike both ways, 121 giving 60 and -60.
            list->ScrollBy(step < 100 ? row / 2 : -row / 2);
            const auto start = std::chrono::steady_clock::now();
            // Update paints the invalid area at once instead of waiting for the event loop, so the
            // clock spans the repaint but not ScrollBy.
            list->Update();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        // Sorting lets the figures be read by index: of 200 times, 100 is the median and 190 the
        // 95th percentile.
        std::sort(times.begin(), times.end());
        std::printf("%zu repaints of %d items: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", times.size(),
                    list->GetItemCount(), times[times.size() / 2], times[times.size() * 95 / 100], times.back());
        frame->Destroy();
        wxTheApp->Yield();
    }
    wxEntryCleanup();
    return 0;
}
