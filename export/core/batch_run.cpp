#include "export/core/batch_run.h"

#include "appcore/lang_manager.h"
#include "export/core/batch_export_settings.h"
#include "export/core/fla_export_settings.h"

namespace kvx {

namespace {

// A summary stays a message the eye takes in; a long batch names its first few.
constexpr size_t kNamedNotes = 10;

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

std::u16string BatchSummaryText(int total, int notExported, const std::vector<std::u16string>& notes)
{
    std::u16string text = notExported < 1 ? LangString(25) : FormatLangString(26, {total - notExported, total});
    for (size_t i = 0; i < notes.size(); ++i) {
        if (i == kNamedNotes) {
            text += u"\n...";
            break;
        }
        text += u"\n" + notes[i];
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
