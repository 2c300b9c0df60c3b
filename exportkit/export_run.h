// One movie export at a time. The model's data keeper, the importer's
// options, the FLA target version, the XFL globals and the SVG counters are
// process-wide, so every driver holds an ExportRun for its whole export; a
// second export started meanwhile, on any thread, waits until the first ends.
#pragma once

#include "util/overwrite_prompt.h"

#include <mutex>

namespace kvx {

struct ExportContext;

class ExportRun {
public:
    // Waits for the export lock, then starts the overwrite answers of one
    // run asking the context's prompt.
    explicit ExportRun(const ExportContext& context);
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
    ScopedOverwriteRun overwrite_;
};

} // namespace kvx
