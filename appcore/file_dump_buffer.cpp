#include "appcore/file_dump_buffer.h"

#include "appcore/folder_tree.h"
#include "appcore/temp_names.h"

namespace kvx {

CFileDumpBuffer::CFileDumpBuffer() : folder_(kvx::MakeTempSubFolder(true)) {}

CFileDumpBuffer::~CFileDumpBuffer()
{
    if (!folder_.empty()) kvx::DeleteFolderTree(folder_);
}

bool CFileDumpBuffer::GetDumpedFile(uint64_t key, std::string& path) const
{
    const auto found = files_.find(key);
    if (found == files_.end()) return false;
    path = found->second;
    return true;
}

int CFileDumpBuffer::Clear()
{
    files_.clear();
    if (!folder_.empty()) kvx::DeleteFilesInFolder(folder_);
    return 1;
}

} // namespace kvx
