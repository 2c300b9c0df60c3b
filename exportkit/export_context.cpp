/*
 * Supplies the defaults of an export's hooks and wraps the optional ones, so that drivers can call
 * them unset.
 */
#include "exportkit/export_context.h"

#include <cstdio>

namespace kvx {

namespace {

std::tm SystemLocalTime(std::time_t moment)
{
    std::tm parts{};
    localtime_r(&moment, &parts);
    return parts;
}

void PrintLine(std::string_view line)
{
    // Written by length, as a view need not end in a null.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

ExportContext::ExportContext()
    : now([] { return std::time(nullptr); }), localTime(SystemLocalTime), summary(PrintLine)
{
}

void ExportContext::Progress(int stage, int value) const
{
    if (progress) progress(stage, value);
}

int64_t ExportContext::LocalUnixTime() const
{
    const std::time_t moment = now();
    // The offset is that of the moment itself, so it follows daylight saving: 1000 at +3600 gives
    // 4600.
    return int64_t(moment) + localTime(moment).tm_gmtoff;
}

void ExportContext::KeepAlive() const
{
    if (keepAlive) keepAlive();
}

} // namespace kvx
