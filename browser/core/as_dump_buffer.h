// The script texts of the current movie written to files, one buffer per
// display mode of the source view: a tree item's text is written the first
// time it is asked for and the same file handed out afterwards.
#pragma once

#include "appcore/file_dump_buffer.h"
#include "browser/core/tree_model.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kvx {
class CResourceTree;
}

namespace kvx {

namespace SEARCH {

// A script text larger than this is not ours: the dump files are.
inline constexpr uint64_t kMaxDumpBytes = uint64_t(1) << 30;

class CAsDumpBuffer : public CFileDumpBuffer {
public:
    explicit CAsDumpBuffer(int displayMode) : displayMode_(displayMode) {}

    // The item's dump file, written on first request; `path` stays empty
    // when nothing could be written. Always true.
    bool Dump(const kvx::CResourceTree& tree, kvx::TreeItemId item, std::string& path);
    // Forgets and deletes every dumped file; true.
    bool Close();

private:
    int displayMode_;
};

// The buffer of a display mode (0 source, 1 p-code, 2 p-code with bytes;
// others are clamped).
CAsDumpBuffer& GetAsDumpBuffer(int displayMode);
// Closes all three: another movie was opened or the options changed.
void CloseAsDumpBuffers();

} // namespace SEARCH

} // namespace kvx
