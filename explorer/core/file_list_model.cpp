/*
 * Turns folder entries into rows, formats their cell texts and keeps the rows sorted.
 * ListFolderForExplorer chooses the entries, Assign stores and sorts them, and later Insert and
 * Remove change single rows without a new sort. Sort and Insert order rows through the same
 * Compare and direction, and they must stay alike, because Insert's binary search relies on the
 * order Sort left.
 */
#include "explorer/core/file_list_model.h"

#include "appcore/display_helpers.h"
#include "appcore/movie_file_recognition.h"
#include "appcore/text_case.h"
#include "explorer/core/file_type_names.h"
#include "appcore/video_file.h"
#include "util/utf.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace kvx {

namespace {

template <typename T> int Order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Gives 0 for texts that differ only in case, even where CompareNames tells them apart, so that
// Compare goes on to the file names.
int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const int names = CompareNames(a, b);
    return EqualsIgnoringCase(a, b) ? 0 : names;
}

} // namespace

std::string FileSizeText(uint64_t bytes)
{
    // Whole numbers, so that no file is too large to be counted exactly.
    const uint64_t kilobytes = RoundedKilobytes(bytes);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, kilobytes).ptr;
    return std::string(digits, end) + " K";
}

std::string FileDateText(int64_t seconds)
{
    const time_t time = time_t(seconds);
    struct tm local {};
    // A time that cannot be turned into a calendar date gives an empty text.
    if (!localtime_r(&time, &local)) return {};
    char text[64];
    const size_t length = strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return std::string(text, length);
}

FileRow MakeFileRow(const FolderEntry& entry)
{
    FileRow row;
    row.name = entry.name;
    row.isFolder = entry.isFolder;
    row.hasStatus = entry.hasStatus;
    row.size = entry.size;
    row.modified = entry.modified;
    row.typeName = FileTypeName(entry.name, entry.isFolder);
    return row;
}

std::optional<FolderListing> ListFolderForExplorer(const std::string& folder)
{
    auto entries = ReadFolderEntries(folder, EntryDetail::Full);
    if (!entries) return std::nullopt;
    FolderListing listing;
    for (const FolderEntry& entry : *entries) {
        // Folders skip the name checks; an entry that is neither folder nor file is left out.
        if (!entry.isFolder) {
            if (!entry.isFile) continue;
            const MovieNameKind kind = ClassifyMovieName(entry.name);
            if (kind == MovieNameKind::Projector) {
                listing.projectorNames.push_back(entry.name);
                continue;
            }
            if (kind != MovieNameKind::Movie && !IsVideoFileName(entry.name)) continue;
        }
        listing.rows.push_back(MakeFileRow(entry));
    }
    return listing;
}

void FileListModel::Assign(std::string folder, std::vector<FileRow> rows)
{
    folder_ = std::move(folder);
    rows_ = std::move(rows);
    Sort();
}

void FileListModel::Clear()
{
    folder_.clear();
    rows_.clear();
}

std::string FileListModel::Text(size_t index, FileListColumn column) const
{
    // The index is not checked here: it must be below Count().
    const FileRow& row = rows_[index];
    switch (column) {
    case FileListColumn::Name: return DisplayText(row.name);
    case FileListColumn::Size: return row.isFolder || !row.hasStatus ? std::string() : FileSizeText(row.size);
    case FileListColumn::Type: return row.typeName;
    case FileListColumn::Modified: return row.hasStatus ? FileDateText(row.modified) : std::string();
    }
    return {};
}

size_t FileListModel::Insert(FileRow row)
{
    // Finds the place after any rows that compare equal, where a stable sort would also put a row
    // added last.
    const auto place = std::upper_bound(rows_.begin(), rows_.end(), row, [this](const FileRow& a, const FileRow& b) {
        const int order = Compare(a, b);
        return ascending_ ? order < 0 : order > 0;
    });
    const auto inserted = rows_.insert(place, std::move(row));
    return size_t(inserted - rows_.begin());
}

void FileListModel::Remove(size_t index)
{
    if (index < rows_.size()) rows_.erase(rows_.begin() + std::ptrdiff_t(index));
}

void FileListModel::SetSort(FileListColumn column, bool ascending)
{
    column_ = column;
    ascending_ = ascending;
    Sort();
}

void FileListModel::ClickColumn(FileListColumn column)
{
    // With Size ascending, a click on Size makes it descending, and a click on Name then sorts by
    // Name ascending.
    if (column == column_) SetSort(column, !ascending_);
    else SetSort(column, true);
}

std::optional<size_t> FileListModel::Find(std::string_view name) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (EqualsIgnoringCase(rows_[i].name, name)) return i;
    return std::nullopt;
}

void FileListModel::Sort()
{
    std::stable_sort(rows_.begin(), rows_.end(), [this](const FileRow& a, const FileRow& b) {
        const int order = Compare(a, b);
        // Descending asks for order > 0 instead of negating the ascending test, so equal rows give
        // false both ways, as the sort requires. It turns the whole comparison round, folders
        // against files included.
        return ascending_ ? order < 0 : order > 0;
    });
}

int FileListModel::Compare(const FileRow& a, const FileRow& b) const
{
    if (a.isFolder != b.isFolder) return a.isFolder ? -1 : 1;
    int order = 0;
    // Folders have no size, and their types are all the same.
    if (!a.isFolder || column_ == FileListColumn::Modified) {
        // Reached by two files, or by two folders under Modified; two folders under Size or Type
        // keep order 0 and go by name.
        switch (column_) {
        case FileListColumn::Name: break;
        case FileListColumn::Size: order = Order(a.hasStatus ? a.size : 0, b.hasStatus ? b.size : 0); break;
        case FileListColumn::Type: order = CompareIgnoringCase(a.typeName, b.typeName); break;
        case FileListColumn::Modified:
            // A row without status gets the smallest value, so ascending order puts it ahead of
            // the dated rows of its kind.
            order = Order(a.hasStatus ? a.modified : INT64_MIN, b.hasStatus ? b.modified : INT64_MIN);
            break;
        }
    }
    return order != 0 ? order : CompareNames(a.name, b.name);
}

} // namespace kvx
