#include "export/core/batch_run.h"

#include "appcore/lang_manager.h"
#include "export/core/batch_export_settings.h"
#include "export/core/fla_export_settings.h"
#include "util/utf.h"

namespace kvx {

namespace {

// A summary stays a message the eye takes in; a long batch names its first few.
constexpr size_t kNamedNotes = 10;

constexpr unsigned kRunCancelled = 62200;      // "The export was cancelled: %d of the %d files have been exported."
constexpr unsigned kFilesNotExported = 62201;    // "Not exported:"
constexpr unsigned kPartialRemoved = 62202; // "The partial output of \"%s\" has been removed."
constexpr unsigned kPartialLeft = 62203;    // "The partial output of \"%s\" is left in \"%s\"."

void AppendLines(std::u16string& text, const std::vector<std::u16string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == kNamedNotes) {
            text += u"\n...";
            break;
        }
        text += u"\n" + lines[i];
    }
}

} // namespace

unsigned BatchRefusalMessage(int validation)
{
    switch (validation) {
    case BatchNothingChosen: return 235;  // "Please select the target type to be exported."
    case BatchNoCategory: return 236;     // "Please select the format of the resource to be exported."
    case BatchListEmpty: return 239;      // "There is no file in the list."
    default: return 0;
    }
}

std::u16string BatchSummaryText(int total, int notExported, const std::vector<std::u16string>& notes,
                                const BatchCancellation& cancellation)
{
    if (!cancellation.cancelled) {
        std::u16string text = notExported < 1 ? LangString(25) : FormatLangString(26, {total - notExported, total});
        AppendLines(text, notes);
        return text;
    }
    std::u16string text = FormatLangString(kRunCancelled, {total - notExported, total});
    AppendLines(text, notes);
    std::vector<std::u16string> names;
    for (const std::string& path : cancellation.notDone)
        names.push_back(NativeUtf8ToWide(DisplayText(path.substr(path.rfind('/') + 1))));
    text += u"\n" + LangString(kFilesNotExported);
    AppendLines(text, names);
    if (!cancellation.partialMovie.empty()) {
        const std::u16string movie = NativeUtf8ToWide(DisplayText(cancellation.partialMovie));
        text += u"\n" + (cancellation.partialFolder.empty()
                             ? FormatLangString(kPartialRemoved, {movie})
                             : FormatLangString(kPartialLeft, {movie, NativeUtf8ToWide(DisplayText(cancellation.partialFolder))}));
    }
    return text;
}

ScopedBatchFlaSettings::ScopedBatchFlaSettings(FlaExportSettings& settings, int exportedAction)
    : settings_(settings), versionSelect_(settings.versionSelect), exportedAction_(settings.exportedAction)
{
    settings_.versionSelect = 0;
    settings_.exportedAction = exportedAction;
}

ScopedBatchFlaSettings::~ScopedBatchFlaSettings()
{
    settings_.versionSelect = versionSelect_;
    settings_.exportedAction = exportedAction_;
}

} // namespace kvx
