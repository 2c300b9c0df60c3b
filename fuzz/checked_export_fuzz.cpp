// The export of checked resources over any bytes taken as a movie file
// (after a first byte that picks the formats and "Export Frames of
// Sprite"): the movie opened fully in the resource tree, up to 8 items
// spread over each category checked, and exported into a scratch folder.
// Every file and folder written must lie below the export's base folder.
// Seed it with the real movies, each behind one byte:
//   build/fuzz/fuzz/fuzz_checked_export checked-corpus checked-seeds
#include "browser/core/authoring_writers.h"
#include "browser/core/checked_export.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "util/path_name.h"

#include "scratch_movie.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Each item of a category writes a movie that can hold most of the source
// movie: a few, spread over it, keep an input within its second.
constexpr size_t kItemsPerCategory = 8;

const fs::path& ScratchFolder()
{
    static const fs::path folder = [] {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string name = std::string(base) + "/korvex-fuzz-export-XXXXXX";
            if (mkdtemp(name.data())) return fs::path(name);
        }
        std::abort();
    }();
    return folder;
}

void CheckSpread(kvx::CResourceTree& tree, kvx::TreeItemId parent)
{
    const std::vector<kvx::TreeItemId> children = tree.GetChildren(parent);
    const size_t step = std::max<size_t>(1, (children.size() + kItemsPerCategory - 1) / kItemsPerCategory);
    for (size_t i = 0; i < children.size(); i += step) tree.SetCheckState(children[i], kvx::kChecked);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    kvx::ResourceTreeHost host;  // says nothing
    kvx::CResourceTree tree(host);
    if (!tree.OpenFile(fuzz::WriteScratchMovie(data + 1, size - 1), false)) return 0;
    for (size_t i = 0; i < kvx::kTreeCategoryCount; ++i) {
        const kvx::TreeItemId category = tree.GetCategoryItem(i);
        if (category == kvx::kNoItem) continue;
        CheckSpread(tree, category);
        tree.exportFormats[i] = (data[0] >> (i % 6)) & 3;  // an index past a short list writes nothing
    }
    kvx::AuthoringWriters writers;
    kvx::CheckedResourceExport exporter(tree, host, writers);
    exporter.spriteFrames = (data[0] & 0x80) != 0;
    const fs::path base = ScratchFolder() / "movie";
    exporter.ExportCheckedResources(base.string());
    std::error_code ec;
    for (fs::recursive_directory_iterator it(ScratchFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path() != base && !kvx::PathStaysInside(base, it->path())) std::abort();
    fs::remove_all(base, ec);
    DeleteSwfParser();
    return 0;
}
