/*
 * Builds the closing message from a headline with counts, lines naming what went wrong, and the
 * question about opening the folder. A complete report takes the short way with headline and
 * question alone. Otherwise folder failures are listed ahead of the failed items.
 */
#include "export/core/export_closing_text.h"

#include "appcore/lang_manager.h"
#include "browser/core/export_report.h"
#include "util/utf.h"

#include <system_error>

namespace kvx {

namespace {

constexpr unsigned kAllExported = 62204;      // "All selected resources ...: %d files written."
constexpr unsigned kSomeNotExported = 62195;  // "... %d written, %d kept, %d failed, %d not available ..."
constexpr unsigned kCancelled = 62196;        // "The export was cancelled: %d written, %d kept, %d failed."
constexpr unsigned kOpenFolder = 62197;       // "Would you like to open the folder now?"
constexpr size_t kNamedProblems = 5;

// Narrowed to int to match the %d places in the messages.
int Count(const CheckedExportReport& report, ExportOutcome outcome) { return int(report.Count(outcome)); }

} // namespace

std::u16string ExportClosingText(const CheckedExportReport& report)
{
    const int written = Count(report, ExportOutcome::Written);
    const int kept = Count(report, ExportOutcome::Skipped);
    const int failed = Count(report, ExportOutcome::Failed);
    std::u16string question;
    LoadLangString(question, kOpenFolder);
    if (report.Complete()) return FormatLangString(kAllExported, {written}) + u"\n" + question;
    // The number of arguments follows the message: three for a cancelled run, four otherwise, in
    // the order of its placeholders.
    std::u16string text = report.cancelled ? FormatLangString(kCancelled, {written, kept, failed})
                                           : FormatLangString(kSomeNotExported, {written, kept, failed,
                                                                                 Count(report, ExportOutcome::NotAvailable)});
    size_t named = 0;
    for (const FolderFailure& failure : report.folderFailures) {
        if (named++ == kNamedProblems) break;
        // The error is an errno-style code, put into words by the generic category.
        text += u"\n" + NativeUtf8ToWide(DisplayText(failure.path)) + u": " +
                NativeUtf8ToWide(std::generic_category().message(failure.error));
    }
    for (const ExportItemResult& item : report.items) {
        // Kept files appear in the counts but are not problems that need a reason.
        if (item.outcome == ExportOutcome::Written || item.outcome == ExportOutcome::Skipped) continue;
        // The value tested is the number of lines named so far. With no folder failures and seven
        // failed items, five are named and the sixth becomes "...".
        if (named++ == kNamedProblems) {
            text += u"\n...";
            break;
        }
        text += u"\n" + item.text + u": " + NativeUtf8ToWide(item.reason);
    }
    return text + u"\n" + question;
}

} // namespace kvx
