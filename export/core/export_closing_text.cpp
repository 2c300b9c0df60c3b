#include "export/core/export_closing_text.h"

#include "appcore/lang_manager.h"
#include "browser/core/export_report.h"
#include "util/utf.h"

#include <system_error>

namespace kvx {

namespace {

constexpr unsigned kAllExported = 15;         // "All selected resources ... open the folder now?"
constexpr unsigned kSomeNotExported = 62195;  // "... %d written, %d failed, %d skipped, %d not available ..."
constexpr unsigned kCancelled = 62196;        // "The export was cancelled after %d ..."
constexpr unsigned kOpenFolder = 62197;       // "Would you like to open the folder now?"
constexpr size_t kNamedProblems = 5;

int Count(const CheckedExportReport& report, ExportOutcome outcome) { return int(report.Count(outcome)); }

} // namespace

std::u16string ExportClosingText(const CheckedExportReport& report)
{
    if (report.Complete()) return LangString(kAllExported);
    const int written = Count(report, ExportOutcome::Written);
    std::u16string text = report.cancelled
                              ? FormatLangString(kCancelled, {written})
                              : FormatLangString(kSomeNotExported, {written, Count(report, ExportOutcome::Failed),
                                                                    Count(report, ExportOutcome::Skipped),
                                                                    Count(report, ExportOutcome::NotAvailable)});
    size_t named = 0;
    for (const FolderFailure& failure : report.folderFailures) {
        if (named++ == kNamedProblems) break;
        text += u"\n" + NativeUtf8ToWide(DisplayText(failure.path)) + u": " +
                NativeUtf8ToWide(std::generic_category().message(failure.error));
    }
    for (const ExportItemResult& item : report.items) {
        if (item.outcome == ExportOutcome::Written || item.outcome == ExportOutcome::Skipped) continue;
        if (named++ == kNamedProblems) {
            text += u"\n...";
            break;
        }
        text += u"\n" + item.text + u": " + NativeUtf8ToWide(item.reason);
    }
    std::u16string question;
    LoadLangString(question, kOpenFolder);
    return text + u"\n" + question;
}

} // namespace kvx
