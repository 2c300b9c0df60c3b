/*
 * Reads a list of texts from a binary profile value, changes it in memory and writes it back.
 * Records are UTF-8 in memory and UTF-16LE lines in the profile, oldest first in both, so records
 * are dropped from the front. The maximum starts at 0, and AddRecord takes nothing until Load or
 * SetMaxCount has raised it.
 */
#include "appcore/history_record.h"

#include "appcore/text_case.h"
#include "util/utf.h"
#include "util/utf16le.h"

#include <algorithm>

namespace kvx {

namespace HISTORY_RECORD {

namespace {

constexpr int kDefaultMaxCount = 20;
constexpr char16_t kLineFeed = u'\n';

// The stored text ends at the first U+0000.
std::u16string StoredText(const std::vector<uint8_t>& bytes)
{
    std::u16string text = kvx::Utf16LeUnits(bytes);
    // Without a zero unit, find answers npos, the largest size_t, and min keeps the whole text.
    text.resize(std::min(text.size(), text.find(u'\0')));
    return text;
}

} // namespace

CHistoryRecord::CHistoryRecord(kvx::ProfileStore& profile) : CHistoryRecord("HstRcd", profile) {}

CHistoryRecord::CHistoryRecord(std::string prefix, kvx::ProfileStore& profile)
    : prefix_(std::move(prefix)), profile_(profile)
{
}

void CHistoryRecord::Load(std::string_view countName, std::string_view dataName)
{
    maxCount_ = profile_.GetInt("", countName, kDefaultMaxCount);
    // With a maximum of 0 the records already held stay as they are, since the cut at the end is
    // not reached.
    if (maxCount_ == 0) return;
    const auto bytes = profile_.GetBinary("", dataName);
    if (!bytes) return;
    const std::u16string text = StoredText(*bytes);
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(kLineFeed, start);
        // A line counts only with its line feed: a LF b LF gives a and b, a LF b gives only a, and
        // a LF LF b LF stops at the empty line after a.
        if (end == std::u16string::npos || end == start) break;
        lines.push_back(std::u16string_view(text).substr(start, end - start));
        start = end + 1;
    }
    // An edited profile can hold any number of lines: only the newest that
    // the maximum keeps are taken, with those held before.
    const size_t keep = size_t(std::max(maxCount_, 0));
    const size_t taken = std::min(lines.size(), keep);
    // With 25 stored lines and a maximum of 20 the loop starts at index 5, so the five oldest are
    // not even converted.
    for (size_t i = lines.size() - taken; i < lines.size(); ++i) records_.push_back(WideToNativeUtf8(lines[i]));
    DropOldestBeyond(keep);
}

void CHistoryRecord::Save(std::string_view countName, std::string_view dataName)
{
    if (records_.empty()) {
        profile_.SetBinary("", dataName, std::vector<uint8_t>(4, 0));
        return;
    }
    // A negative maximum empties the list without reaching it: nothing is written.
    if (maxCount_ < 0) return;
    DropOldestBeyond(size_t(maxCount_));
    std::vector<uint8_t> bytes;
    for (const std::string& record : records_) kvx::AppendUtf16LeLine(bytes, record);
    kvx::AppendUtf16LeUnit(bytes, 0);
    profile_.SetInt("", countName, maxCount_);
    profile_.SetBinary("", dataName, std::move(bytes));
}

// One erase: dropping records one at a time would move the rest each time.
void CHistoryRecord::DropOldestBeyond(size_t count)
{
    if (records_.size() > count) records_.erase(records_.begin(), records_.end() - std::ptrdiff_t(count));
}

void CHistoryRecord::LoadDefault() { Load(prefix_ + ".hldNum", prefix_ + ".hldData"); }

void CHistoryRecord::SaveDefault() { Save(prefix_ + ".hldNum", prefix_ + ".hldData"); }

bool CHistoryRecord::IsFull() const { return std::ssize(records_) >= maxCount_; }

void CHistoryRecord::AddRecord(std::string_view text)
{
    // The length 2 is needed because a view made from the bare literal would end at the zero byte
    // and leave NUL out of the search.
    if (maxCount_ < 1 || text.empty() || text.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos)
        return;
    if (std::find(records_.begin(), records_.end(), text) != records_.end()) return;
    // Drops one record only; a list left too long by a lowered maximum is cut fully at the next
    // Save.
    if (std::ssize(records_) >= maxCount_) records_.erase(records_.begin());
    records_.emplace_back(text);
}

void CHistoryRecord::RemoveRecord(std::string_view text)
{
    auto found = std::find(records_.begin(), records_.end(), text);
    // The exact match comes first, so that of two records differing only in case the one asked for
    // goes.
    if (found == records_.end())
        found = std::find_if(records_.begin(), records_.end(),
                             [text](const std::string& record) { return kvx::EqualsIgnoringCase(record, text); });
    if (found != records_.end()) records_.erase(found);
}

} // namespace HISTORY_RECORD

} // namespace kvx
