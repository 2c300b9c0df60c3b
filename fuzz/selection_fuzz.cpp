// The selection dispatch over any bytes taken as a movie file, opened in the
// resource tree without parsing: the root and its categories selected, then
// every item expanded and selected in turn (the root's expansion reads the
// movie); a script item again in the other two display modes. After each selection the General page's rows
// must fit its columns, the marked hex lines are formatted, the caption is
// laid out at three widths and every item it binds must be in the tree.
// Seed it with the movie seeds and the real movies (README.md).
#include "browser/core/hex_dump_text.h"
#include "browser/core/info_list.h"
#include "browser/core/resource_tree.h"
#include "browser/core/current_movie.h"
#include "preview/core/caption_layout.h"
#include "support/recording_views.h"
#include "swf/parse/swf_parse.h"

#include "scratch_movie.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace kvx {

namespace {

// Lines of a marked range formatted per selection: what a view shows at once.
constexpr uint64_t kHexLinesShown = 64;

void CheckGeneralPage(const kvx::InfoListModel& page)
{
    for (const kvx::InfoListModel::Row& row : page.Rows())
        if (row.size() != page.Columns().size()) std::abort();
}

void FormatMarkedLines(const std::vector<std::pair<int64_t, int64_t>>& ranges)
{
    if (ranges.empty() || ranges.back().second < 0) return;
    const auto [start, length] = ranges.back();
    const std::span<const uint8_t> bytes = GetSwfParser()->GetBufferBytes(0, GetSwfParser()->GetBufferSize());
    const uint64_t lines = kvx::HexDumpLineCount(bytes.size());
    const uint64_t first = start < 0 ? 0 : uint64_t(start) / kvx::kHexBytesPerLine;
    for (uint64_t line = first; line < std::min(lines, first + kHexLinesShown); ++line) {
        const std::string text = kvx::HexDumpLine(bytes, line);
        for (int column = 0; column < int(text.size()); ++column)
            kvx::IsMarkedHexColumn(line, column, start, length);
    }
}

// A shown thumbnail stands for an item of the tree and its record.
void CheckThumbnail(const kvx::CResourceTree& tree, const kvx::ThumbnailEntry& entry)
{
    if (!tree.Exists(entry.item)) std::abort();
    CSWFTag* const* record = std::get_if<CSWFTag*>(&tree.GetItemData(entry.item));
    if ((record ? *record : nullptr) != entry.record) std::abort();
}

void LayOutCaption(const kvx::CResourceTree& tree, const std::u16string& caption)
{
    const kvx::CaptionLayout::Measure measure = [](std::u16string_view text) {
        return kvx::CaptionTextSize{int(std::min<size_t>(text.size(), 1 << 20)) * 7, 13};
    };
    kvx::CaptionLayout layout;
    layout.SetCaption(caption, measure, &tree, 400);
    for (int width : {0, 120, 4000}) {
        layout.UpdateOverflow(width);
        if (layout.FirstVisible() > layout.Segments().size()) std::abort();
        for (size_t i = layout.FirstVisible(); i < layout.Segments().size(); ++i) {
            const kvx::CaptionRect rect = layout.DrawnRect(i);
            const int hit = layout.HitTest(rect.left, rect.top);
            if (hit >= int(layout.Segments().size())) std::abort();
            layout.SetHover(rect.left, rect.top);
        }
    }
    for (size_t i = 0; i <= layout.Segments().size(); ++i) {
        const kvx::TreeItemId item = layout.ItemOf(i);
        if (item != kvx::kNoItem && !tree.Exists(item)) std::abort();
    }
}

void Select(kvx::CResourceTree& tree, test::RecordingViews& views, kvx::TreeItemId item)
{
    views.codeMode = 0;
    tree.SelectItem(item);
    if (views.mode == "code") {
        for (int mode : {1, 2}) {
            views.codeMode = mode;
            tree.ReselectItem(item);
        }
    }
    CheckGeneralPage(views.general);
    FormatMarkedLines(views.hexRanges);
    LayOutCaption(tree, views.caption);
    if (views.mode == "thumbnails")
        for (const kvx::ThumbnailEntry& entry : views.thumbnails.entries) CheckThumbnail(tree, entry);
    views.hexRanges.clear();
    views.codeTexts.clear();
    views.played.clear();
}

// Every item, each expanded by the user before its children are visited.
void SelectEveryItem(kvx::CResourceTree& tree, test::RecordingViews& views)
{
    std::vector<kvx::TreeItemId> pending{tree.GetRootItem()};
    while (!pending.empty()) {
        const kvx::TreeItemId item = pending.back();
        pending.pop_back();
        if (item == kvx::kNoItem || !tree.Exists(item)) continue;
        Select(tree, views, item);
        tree.ExpandByUser(item, true);
        const std::vector<kvx::TreeItemId>& children = tree.GetChildren(item);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Previews and script dumps are synced as they are written: in memory,
    // where there is such a folder, that costs nothing.
    [[maybe_unused]] static const bool inMemory = access("/dev/shm", W_OK) == 0 && setenv("TMPDIR", "/dev/shm", 1) == 0;
    // One tree for the process, as the program has: its preview file is
    // named once.
    static kvx::ResourceTreeHost host;  // says nothing
    static test::RecordingViews views;
    static kvx::CResourceTree tree(host);
    tree.SetSelectionViews(&views);
    const std::string& path = fuzz::WriteScratchMovie(data, size);
    // Browsed without parsing: the root and its empty categories, then the
    // root expanded, which reads the movie whole.
    tree.OpenFile(path, true);
    const kvx::TreeItemId root = tree.GetRootItem();
    if (root != kvx::kNoItem) {
        Select(tree, views, root);
        for (kvx::TreeItemId category : std::vector<kvx::TreeItemId>(tree.GetChildren(root))) Select(tree, views, category);
    }
    SelectEveryItem(tree, views);
    tree.ResetTree();
    return 0;
}
