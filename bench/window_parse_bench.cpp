// What the window costs over the command line on movies of 5,000 and 40,000
// shapes: the resource tree's parse (the root expanded) against
// `korvex-cli model` of the same movie, and the Shape thumbnail list filled
// and drawn. Goals: the window's parse within 1.5 x the command line's, and
// the window thread never waits more than 250 ms (a pinger posts to it every
// 50 ms, as a window manager does).
//
//   xvfb-run -a build/release/bench/bench_window_parse
#include "exporter_inputs.h"
#include "kept_pictures.h"
#include "window_pinger.h"

#include "appui/worker_progress.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/resource_tree_view.h"
#include "controls/thumbnail_list.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The parse on a worker, as the main window runs it.
class WorkerHost : public ResourceTreeHost {
public:
    explicit WorkerHost(wxWindow& parent) : parent_(parent) {}
    bool RunParse(const std::function<bool()>& work, const std::function<void()>& cancel, bool& cancelled) override
    {
        // The run borrows the frame as parent and copies both callbacks; the result is
        // RunOnWorker's, which also gets the caller's cancel flag by pointer.
        WorkerRun run;
        run.parent = &parent_;
        run.text = "Parsing:";
        run.work = work;
        run.cancel = cancel;
        return RunOnWorker(run, &cancelled);
    }

private:
    wxWindow& parent_;
};

// Runs one movie size from start to end and prints one line. The thumbnails are built from the
// Shape items that the timed parse put in the tree, so the two measurements cannot change places.
void Case(wxFrame& frame, const std::filesystem::path& folder, int shapes)
{
    const std::filesystem::path movie = folder / ("shapes" + std::to_string(shapes) + ".swf");
    {
        const bench::MovieBytes bytes = bench::ManyComplexShapes(shapes, 8);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the command line reads it. The block then frees the movie's bytes before anything is
        // timed.
        std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The quotes keep a path with spaces as one shell argument, and the output is dropped so that
    // printing to a terminal does not count in the time.
    const std::string command = std::string("'") + KORVEX_CLI + "' model '" + movie.string() + "' > /dev/null";
    Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) std::printf("korvex-cli model failed\n");
    const double cli = Since(start);

    WorkerHost host(frame);
    CResourceTree tree(host);
    auto* view = new CResourceTreeView;
    view->Create(&frame, tree);
    view->SetSize(frame.GetClientSize());
    // Opening stays outside the measurement; the Yield handles the events it left behind before
    // the clock starts.
    tree.OpenFile(movie.string(), true);
    wxTheApp->Yield();
    double window = 0, thumbnails = 0;
    long long parseWait = 0, listWait = 0;
    {
        // Each measurement has its own pinger, so a long wait in the parse cannot show up in the
        // thumbnails' figure.
        test::WindowPinger pinger(frame);
        start = Clock::now();
        tree.ExpandByUser(tree.GetRootItem(), true);
        // Update paints at once and Yield handles what is queued, so the time includes showing the
        // result.
        view->Update();
        wxTheApp->Yield();
        window = Since(start);
        parseWait = pinger.LongestWait().count();
    }
    auto* list = new ThumbnailList;
    list->Create(&frame, wxID_ANY);
    bench::KeptPictures pictures;
    list->SetSource(&pictures);
    list->SetSize(frame.GetClientSize());
    {
        test::WindowPinger pinger(frame);
        start = Clock::now();
        const TreeItemId category = tree.GetCategoryItem(TreeCategory::Shape);
        for (TreeItemId child : tree.GetChildren(category)) {
            ThumbnailItem item;
            item.caption = tree.GetItemText(child);
            item.data = int64_t(child);
            list->AddItem(std::move(item));
        }
        // Scroll bars are worked out once after the last item, not for each of up to 40,000.
        list->UpdateScrollBars();
        list->Update();
        wxTheApp->Yield();
        thumbnails = Since(start);
        listWait = pinger.LongestWait().count();
    }
    // With 0.6 s for the command line and 0.9 s for the window this prints 1.50 x, just at the
    // goal. The goals are not enforced: the exit code stays 0.
    std::printf("%6d shapes: korvex-cli model %.3f s, window parse %.3f s (%.2f x, longest wait %lld ms); "
                "%d thumbnails %.3f s (longest wait %lld ms)\n",
                shapes, cli, window, window / cli, parseWait, list->GetItemCount(), thumbnails, listWait);
    // Both windows go before this function returns, since they were given its local tree and
    // pictures.
    list->Destroy();
    view->Destroy();
    wxTheApp->Yield();
}

} // namespace

} // namespace kvx

int main(int argc, char** argv)
{
    // The application object must be set before wxEntryStart, which would otherwise make its own.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    wxInitAllImageHandlers();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvex-window-parse-bench";
    std::filesystem::create_directories(folder);
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "window parse", wxPoint(0, 0), wxSize(1000, 800));
        frame->Show();
        for (int shapes : {5000, 40000}) kvx::Case(*frame, folder, shapes);
        frame->Destroy();
        wxTheApp->Yield();
    }
    std::filesystem::remove_all(folder);
    wxEntryCleanup();
    return 0;
}
