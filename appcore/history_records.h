// The program's history lists and their process-wide instances. Each
// accessor makes its list on first use and loads it; each release saves it
// and deletes it (the application calls them at exit).
#pragma once

#include "appcore/history_record.h"

namespace kvx {

namespace HISTORY_RECORD {

// Favourite folders ("FavoriteRecord").
class CFavoriteRecord : public CHistoryRecord {
public:
    explicit CFavoriteRecord(kvx::ProfileStore& profile = kvx::AppProfile()) : CHistoryRecord("FavoriteRecord", profile) {}
};

// Texts searched for ("FindHstRcd").
class CFindHistoryRecord : public CHistoryRecord {
public:
    explicit CFindHistoryRecord(kvx::ProfileStore& profile = kvx::AppProfile()) : CHistoryRecord("FindHstRcd", profile) {}
};

// Recently opened movies ("RecentFiles").
class CRecentFilesRecord : public CHistoryRecord {
public:
    explicit CRecentFilesRecord(kvx::ProfileStore& profile = kvx::AppProfile()) : CHistoryRecord("RecentFiles", profile) {}
};

// Output folders of the batch export ("MultiExportDirRcd").
class CMultiExporHistoryDirRecord : public CHistoryRecord {
public:
    explicit CMultiExporHistoryDirRecord(kvx::ProfileStore& profile = kvx::AppProfile())
        : CHistoryRecord("MultiExportDirRcd", profile) {}
};

// Output folders of the single exports ("SingleExportDirRcd").
class CSingleExportHistoryRecord : public CHistoryRecord {
public:
    explicit CSingleExportHistoryRecord(kvx::ProfileStore& profile = kvx::AppProfile())
        : CHistoryRecord("SingleExportDirRcd", profile) {}
};

// Folders of the FLA/Flex export dialog ("ExportPath"): loaded when made and
// saved when deleted, by the dialog that holds it.
class CExportPathRecord : public CHistoryRecord {
public:
    explicit CExportPathRecord(kvx::ProfileStore& profile = kvx::AppProfile());
    ~CExportPathRecord() override;
    CExportPathRecord(const CExportPathRecord&) = delete;
    CExportPathRecord& operator=(const CExportPathRecord&) = delete;
};

} // namespace HISTORY_RECORD

// Paths opened through the quick-open box and the open commands ("HstRcd").
HISTORY_RECORD::CHistoryRecord& GetQuickOpenHistory();
void ReleaseQuickOpenHistory();
HISTORY_RECORD::CFavoriteRecord& GetFavoriteRecord();
void ReleaseFavoriteRecord();
HISTORY_RECORD::CFindHistoryRecord& GetFindHistoryRecord();
void ReleaseFindHistoryRecord();
HISTORY_RECORD::CRecentFilesRecord& GetRecentFilesRecord();
void ReleaseRecentFilesRecord();
HISTORY_RECORD::CMultiExporHistoryDirRecord& GetMultiExportDirRecord();
void ReleaseMultiExportDirRecord();

} // namespace kvx
