/*
 * Keeps one shared instance of a list type behind each pair of accessors, made on demand. The
 * three templates work on one static pointer for each type, empty before the first get and after a
 * release. A later get makes the list anew and loads what the release saved; releasing a list that
 * was not asked for writes nothing.
 */
#include "appcore/history_records.h"

#include <memory>

namespace kvx {

namespace HISTORY_RECORD {

CExportPathRecord::CExportPathRecord(kvx::ProfileStore& profile) : CHistoryRecord("ExportPath", profile)
{
    // As the constructor loads already, this type must not be made through Get: its second load
    // would append the stored lines again.
    LoadDefault();
}

// The base part with its records is still alive while this body runs, so they can be saved here.
CExportPathRecord::~CExportPathRecord() { SaveDefault(); }

} // namespace HISTORY_RECORD

namespace {

template <class Record>
std::unique_ptr<Record>& Instance()
{
    static std::unique_ptr<Record> record;
    return record;
}

template <class Record>
Record& Get()
{
    auto& record = Instance<Record>();
    if (!record) {
        record = std::make_unique<Record>();
        record->LoadDefault();
    }
    return *record;
}

template <class Record>
void Release()
{
    auto& record = Instance<Record>();
    if (!record) return;
    record->SaveDefault();
    record.reset();
}

} // namespace

HISTORY_RECORD::CHistoryRecord& GetQuickOpenHistory() { return Get<HISTORY_RECORD::CHistoryRecord>(); }
void ReleaseQuickOpenHistory() { Release<HISTORY_RECORD::CHistoryRecord>(); }
HISTORY_RECORD::CFavoriteRecord& GetFavoriteRecord() { return Get<HISTORY_RECORD::CFavoriteRecord>(); }
void ReleaseFavoriteRecord() { Release<HISTORY_RECORD::CFavoriteRecord>(); }
HISTORY_RECORD::CFindHistoryRecord& GetFindHistoryRecord() { return Get<HISTORY_RECORD::CFindHistoryRecord>(); }
void ReleaseFindHistoryRecord() { Release<HISTORY_RECORD::CFindHistoryRecord>(); }
HISTORY_RECORD::CRecentFilesRecord& GetRecentFilesRecord() { return Get<HISTORY_RECORD::CRecentFilesRecord>(); }
void ReleaseRecentFilesRecord() { Release<HISTORY_RECORD::CRecentFilesRecord>(); }
HISTORY_RECORD::CMultiExporHistoryDirRecord& GetMultiExportDirRecord()
{
    return Get<HISTORY_RECORD::CMultiExporHistoryDirRecord>();
}
void ReleaseMultiExportDirRecord() { Release<HISTORY_RECORD::CMultiExporHistoryDirRecord>(); }

} // namespace kvx
