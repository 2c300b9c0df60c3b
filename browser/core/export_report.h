// What an export of checked resources did with each item, so that its
// closing message tells the truth: how many files were written, which the
// user chose to keep, which failed and why, and whether it was cancelled or
// stopped at a folder it could not make.
#pragma once

#include "browser/core/tree_model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

enum class ExportOutcome : uint8_t {
    Written,
    Skipped,       // the overwrite prompt kept the existing file
    Failed,        // nothing written; `reason` says why
    NotAvailable,  // this version has no writer for the format yet
};

struct ExportItemResult {
    TreeItemId item = kNoItem;
    std::u16string text;  // the item's text
    std::string path;     // the file meant, when known
    ExportOutcome outcome = ExportOutcome::Failed;
    std::string reason;
};

// A folder the export needed and could not make; `error` is the errno value.
struct FolderFailure {
    std::string path;
    int error = 0;
};

struct CheckedExportReport {
    std::vector<ExportItemResult> items;
    std::vector<FolderFailure> folderFailures;
    // The user cancelled in the overwrite prompt.
    bool cancelled = false;
    // A category folder could not be made: no later category was visited.
    bool stopped = false;

    size_t Count(ExportOutcome outcome) const;
    // Every item written, no folder missing, nothing cancelled.
    bool Complete() const;
};

} // namespace kvx
