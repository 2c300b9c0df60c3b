// Short lists of texts kept from one run to the next: the paths opened, the
// favourite folders, the texts searched for, the export folders, the recent
// files. Each list is held oldest first and stored as two values directly
// under the profile's empty section, named after its prefix:
//   "<prefix>.hldNum"   the maximum count;
//   "<prefix>.hldData"  UTF-16LE text, every record followed by LF, then U+0000.
#pragma once

#include "appcore/app_profile.h"

#include <string>
#include <string_view>
#include <vector>

namespace kvx {

namespace HISTORY_RECORD {

// Used on the user-interface thread only.
class CHistoryRecord {
public:
    // The quick-open path list ("HstRcd"): empty, maximum count 0.
    explicit CHistoryRecord(kvx::ProfileStore& profile = kvx::AppProfile());
    virtual ~CHistoryRecord() = default;

    // Maximum count = the count value (default 20); unless that is 0, the
    // stored lines are appended after the records held, up to the first empty
    // line. A last line without LF is dropped. The oldest records beyond the
    // maximum (none kept when it is negative) are dropped.
    void Load(std::string_view countName, std::string_view dataName);
    // An empty list is stored as 4 zero bytes and no count. Otherwise the
    // oldest records beyond the maximum are dropped first and both values
    // written (a maximum of 0 leaves 2 zero bytes and the count 0).
    void Save(std::string_view countName, std::string_view dataName);
    // Load and Save with the list's own value names.
    void LoadDefault();
    void SaveDefault();

    const std::vector<std::string>& GetRecords() const { return records_; }
    // Only stored; the list is cut back at the next Save.
    void SetMaxCount(int count) { maxCount_ = count; }
    int GetMaxCount() const { return maxCount_; }
    bool IsFull() const;
    void ClearRecords() { records_.clear(); }
    // Appends the text unless the maximum is below 1 or an equal record
    // (case-sensitive) is there, which keeps its place; a full list loses its
    // oldest record first. A text the storage cannot hold (empty, or with a
    // line feed or NUL) is left out, as it would cut the stored list.
    void AddRecord(std::string_view text);
    // Removes the record equal to the text, or else the first one equal to it
    // ignoring ASCII case; nothing when there is none.
    void RemoveRecord(std::string_view text);

protected:
    CHistoryRecord(std::string prefix, kvx::ProfileStore& profile);

private:
    void DropOldestBeyond(size_t count);

    std::string prefix_;
    kvx::ProfileStore& profile_;
    std::vector<std::string> records_;
    int maxCount_ = 0;
};

} // namespace HISTORY_RECORD

} // namespace kvx
