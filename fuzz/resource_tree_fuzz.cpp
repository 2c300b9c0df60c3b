// The resource tree over any bytes taken as a movie file: opened lazily,
// expanded, and opened fully, every item listed. Seed it with the real movies:
//   build/fuzz/fuzz/fuzz_resource_tree "$KORVEX_FIXTURES/swf"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_dump.h"

#include "scratch_movie.h"

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz::WriteScratchMovie(data, size);
    kvx::ResourceTreeHost host;  // says nothing
    kvx::CResourceTree tree(host);
    tree.OpenFile(path, true);
    tree.ExpandByUser(tree.GetRootItem(), true);
    kvx::DumpTree(tree);
    tree.OpenFile(path, false);
    tree.SetCheckState(tree.GetRootItem(), kvx::kChecked);
    kvx::DumpTree(tree);
    tree.ResetTree();
    return 0;
}
