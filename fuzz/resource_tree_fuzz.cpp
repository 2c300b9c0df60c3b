// The resource tree over any bytes taken as a movie file: opened lazily,
// expanded, and opened fully, every item listed. Seed it with the real movies:
//   build/fuzz/fuzz/fuzz_resource_tree "$KORVEX_FIXTURES/swf"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_dump.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = [] {
        char name[] = "/tmp/korvex-fuzz-tree-XXXXXX.swf";
        const int fd = mkstemps(name, 4);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

// Says nothing; the tree's work is all that is wanted.
struct QuietHost : kvx::ResourceTreeHost {
    std::u16string LoadString(unsigned) override { return u"Category"; }
    void ShowError(unsigned, const std::u16string&) override {}
    void ShowFileError(const std::string&, int) override {}
    void ReportParseProgress(int, int) override {}
    void SetProgressText(const std::u16string&) override {}
    void SetBusy(bool) override {}
    void AddRecentFile(const std::string&) override {}
    void SetLastLoadFile(const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(ScratchFile().c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);

    QuietHost host;
    kvx::CResourceTree tree(host);
    tree.OpenFile(ScratchFile(), true);
    tree.ExpandByUser(tree.GetRootItem(), true);
    const std::string lazy = kvx::DumpTree(tree);
    tree.OpenFile(ScratchFile(), false);
    const std::string full = kvx::DumpTree(tree);
    tree.SetCheckState(tree.GetRootItem(), kvx::kChecked);
    tree.ResetTree();
    return lazy.size() + full.size() == 0 ? -1 : 0;
}
