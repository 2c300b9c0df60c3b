/*
 * Returns a fixed error text and touches none of its arguments.
 */
#include "fla/import_for_export.h"

namespace kvx {

std::string ImportForExport(const CSWFParse&, zelSprite&, const FlaExportOptions&)
{
    return "the importer is not built yet";
}

} // namespace kvx
