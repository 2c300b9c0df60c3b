#include "export/core/export_context_defaults.h"

#include "app/core/app_folders.h"
#include "app/core/app_identity.h"
#include "app/core/paths.h"
#include "exportkit/export_context.h"

namespace kvx {

void FillContextDefaults(ExportContext& context) { FillContextDefaults(context, GetApplicationFolder()); }

void FillContextDefaults(ExportContext& context, const std::string& dataFolder)
{
    context.dataFolder = dataFolder;
    context.productText = GetProductUrlText();
    context.localDataFolder = LocalDataFolder();
}

} // namespace kvx
