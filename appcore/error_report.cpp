#include "appcore/error_report.h"

#include "util/utf.h"

#include <cstdio>

namespace kvx {

namespace {

ErrorReporter& Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}

} // namespace

void SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }

void ReportError(const std::u16string& message)
{
    if (Reporter()) Reporter()(message);
    else std::fprintf(stderr, "korvex: %s\n", WideToNativeUtf8(message).c_str());
}

} // namespace kvx
