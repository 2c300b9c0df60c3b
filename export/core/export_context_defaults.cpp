/*
 * Fills three fields of an export context, replacing what they held; the one-argument form passes
 * the application folder to the other as the data folder.
 */
#include "export/core/export_context_defaults.h"

#include "appcore/app_folders.h"
#include "appcore/app_identity.h"
#include "appcore/paths.h"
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
