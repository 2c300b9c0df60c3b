/*
 * Writes a tree item's text to a file on first request and hands out the same file afterwards. The
 * item's image decides between an MXML and a script dump. CloseAsDumpBuffers clears the buffers of
 * all three modes, creating those not used yet.
 */
#include "browser/core/as_dump_buffer.h"

#include "browser/core/resource_tree.h"
#include "browser/core/tree_images.h"

#include <algorithm>
#include <filesystem>

namespace kvx {

namespace SEARCH {

bool CAsDumpBuffer::Dump(const kvx::CResourceTree& tree, kvx::TreeItemId item, std::string& path)
{
    path.clear();
    if (GetDumpedFile(item, path)) return true;
    const int image = tree.GetItemImage(item);
    const std::string file = image == kvx::kImageFlexApplication || image == kvx::kImageFlexItem
                                 ? tree.WriteMxmlDump(Folder(), item)
                                 : tree.WriteScriptDump(Folder(), item, displayMode_);
    std::error_code error;
    if (!file.empty() && std::filesystem::exists(file, error)) {
        // Only a file that exists is remembered, so a failed dump is tried again on the next
        // request.
        Files()[item] = file;
        path = file;
    }
    return true;
}

bool CAsDumpBuffer::Close()
{
    Clear();
    return true;
}

CAsDumpBuffer& GetAsDumpBuffer(int displayMode)
{
    static std::array<std::unique_ptr<CAsDumpBuffer>, 3> buffers;
    const size_t index = size_t(std::clamp(displayMode, 0, 2));
    if (!buffers[index]) buffers[index] = std::make_unique<CAsDumpBuffer>(int(index));
    return *buffers[index];
}

void CloseAsDumpBuffers()
{
    for (int mode = 0; mode < 3; ++mode) GetAsDumpBuffer(mode).Close();
}

} // namespace SEARCH

} // namespace kvx
