/*
 * Serialises exports with one mutex for the whole process.
 */
#include "exportkit/export_run.h"

#include "exportkit/export_context.h"

namespace kvx {

namespace {

std::mutex& ExportMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

// The lock is declared first, so it is taken before overwrite_ starts and released after it ends.
ExportRun::ExportRun(const ExportContext& context)
    : lock_(ExportMutex()), overwrite_(context.overwritePrompt)
{
}

} // namespace kvx
