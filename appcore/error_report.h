// Where the application's headless code sends a message for the user. The
// program installs one that shows a message box; without one the text goes to
// standard error.
#pragma once

#include <functional>
#include <string>

namespace kvx {

using ErrorReporter = std::function<void(const std::u16string& message)>;

void SetErrorReporter(ErrorReporter reporter);
void ReportError(const std::u16string& message);

} // namespace kvx
