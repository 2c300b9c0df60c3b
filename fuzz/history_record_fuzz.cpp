// The history lists' stored values, which a user can edit in the settings
// file: any bytes must load, and what loaded must save and load back the
// same, both as a history record (first byte: the maximum count, the rest:
// the data value) and as a history combo box's section (the rest split at
// NUL into its entries).
#include "appcore/history_combo_entries.h"
#include "appcore/history_record.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace kvx {

namespace {

void CheckHistoryRecord(int maxCount, const std::vector<uint8_t>& data)
{
    kvx::ProfileStore profile;
    profile.SetInt("", "In.hldNum", maxCount);
    profile.SetBinary("", "In.hldData", data);
    HISTORY_RECORD::CHistoryRecord list(profile);
    list.Load("In.hldNum", "In.hldData");
    list.AddRecord("/added");
    list.Save("Out.hldNum", "Out.hldData");
    if (maxCount < 0) return;  // nothing is written
    HISTORY_RECORD::CHistoryRecord again(profile);
    again.Load("Out.hldNum", "Out.hldData");
    if (again.GetRecords() != list.GetRecords()) std::abort();
}

void CheckComboSection(int count, const std::string& text)
{
    kvx::ProfileStore profile;
    profile.SetInt("Combo", "Count", count);
    size_t start = 0;
    for (int i = 0; start <= text.size(); ++i) {
        const size_t end = std::min(text.find('\0', start), text.size());
        profile.SetString("Combo", "#" + std::to_string(i), text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> entries = kvx::LoadHistoryEntries(profile, "Combo", 16);
    kvx::PromoteHistoryEntry(entries, entries.empty() ? "/new" : entries.back(), false, 16);
    kvx::SaveHistoryEntries(profile, "Combo", entries);
    if (kvx::LoadHistoryEntries(profile, "Combo", 16) != entries) std::abort();
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int maxCount = int8_t(data[0]);
    CheckHistoryRecord(maxCount, std::vector<uint8_t>(data + 1, data + size));
    CheckComboSection(maxCount, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
