// The explorer list's rows as data: the sub-folders and movies of one
// folder with their Name, Size, Type and Modified texts, in the order the
// user sorted them. The list window shows this model and nothing else.
#pragma once

#include "explorer/core/folder_entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

enum class FileListColumn { Name, Size, Type, Modified };
inline constexpr int kFileListColumnCount = 4;

struct FileRow {
    std::string name;  // the file system's bytes
    bool isFolder = false;
    bool hasStatus = false;
    uint64_t size = 0;
    int64_t modified = 0;
    std::string typeName;  // UTF-8
};

// "%d K": 0 bytes give 0, 1 to 1023 bytes 1, more the kilobytes rounded
// half up (1535 bytes give 1, 1536 give 2).
std::string FileSizeText(uint64_t bytes);
// "%Y-%m-%d %H:%M" in local time.
std::string FileDateText(int64_t seconds);

// A row for a folder entry, with its type name.
FileRow MakeFileRow(const FolderEntry& entry);

// What the list shows of a folder: every sub-folder and the files it shows
// by their names alone (movies and videos); projectors are shown only once
// their headers were read, so they are named apart.
struct FolderListing {
    std::vector<FileRow> rows;
    std::vector<std::string> projectorNames;
};
// nullopt (errno set) when the folder cannot be listed.
std::optional<FolderListing> ListFolderForExplorer(const std::string& folder);

class FileListModel {
public:
    // Shows the rows of the folder, sorted.
    void Assign(std::string folder, std::vector<FileRow> rows);
    void Clear();

    const std::string& Folder() const { return folder_; }
    size_t Count() const { return rows_.size(); }
    const FileRow& Row(size_t index) const { return rows_[index]; }
    std::string RowPath(size_t index) const { return JoinPath(folder_, rows_[index].name); }
    // The row's text as shown: names that are not UTF-8 escaped.
    std::string Text(size_t index, FileListColumn column) const;

    // Adds a row in its sorted place and answers that place.
    size_t Insert(FileRow row);
    void Remove(size_t index);

    FileListColumn SortColumn() const { return column_; }
    bool SortAscending() const { return ascending_; }
    void SetSort(FileListColumn column, bool ascending);
    // A click on a column's header: the sort column turns its order round,
    // another column becomes the sort column, ascending.
    void ClickColumn(FileListColumn column);

    // The first row whose name equals `name` without regard to ASCII case.
    std::optional<size_t> Find(std::string_view name) const;

private:
    void Sort();
    // Folders before files; then the sort column's order, then the names.
    int Compare(const FileRow& a, const FileRow& b) const;

    std::string folder_;
    std::vector<FileRow> rows_;
    FileListColumn column_ = FileListColumn::Name;
    bool ascending_ = true;
};

} // namespace kvx
