// The program's folders and product line every export context starts from.
#pragma once

#include <string>

namespace kvx {

struct ExportContext;

// Sets the data folder (the program's own unless given), the product text
// and the user's local data folder.
void FillContextDefaults(ExportContext& context);
void FillContextDefaults(ExportContext& context, const std::string& dataFolder);

} // namespace kvx
