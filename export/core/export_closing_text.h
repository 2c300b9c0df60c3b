// The message that ends the resource export. It says "all exported", with
// the count of files written, only when every item was written; otherwise
// it counts what was written, kept, failed and not available (a cancelled
// run: written, kept and failed), names the first items that were not
// written and why, and always ends with the question whether to open the
// folder.
#pragma once

#include <string>

namespace kvx {

struct CheckedExportReport;

std::u16string ExportClosingText(const CheckedExportReport& report);

} // namespace kvx
