#include "export/core/batch_run.h"

#include "app/core/lang_manager.h"
#include "export/core/batch_export_settings.h"
#include "export/core/fla_export_settings.h"

namespace kvx {

unsigned BatchRefusalMessage(int validation)
{
    switch (validation) {
    case BatchNothingChosen: return 235;  // "Please select the target type to be exported."
    case BatchNoCategory: return 236;     // "Please select the format of the resource to be exported."
    case BatchListEmpty: return 239;      // "There is no file in the list."
    default: return 0;
    }
}

std::u16string BatchSummaryText(int total, int notExported)
{
    if (notExported < 1) return LangString(25);
    return FormatLangString(26, {total - notExported, total});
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
