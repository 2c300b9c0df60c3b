// Property texts of the control, naming and metadata records for the
// information page, each record kind's made here from its typed record.
#pragma once

#include "swf/records/asset_records.h"
#include "swf/records/control_records.h"
#include "swf/records/swf_values.h"

#include <string>

namespace kvx {

class CSWFBaseParse;
class CSWFTag;

// "Access", "Has Metadata", "Using Action Script 3.0".
void AddFileAttributesProperties(CSWFTag& record, const FileAttributesRecord& attributes);
// One exported character: "Export in first frame", "Export" ("sprite5 as
// "Ball"").
void AddExportProperties(CSWFTag& record, const CSWFTag& exported, const std::string& name, bool inFirstFrame);
// The record of one imported symbol: "From", "Import" ("Symbol 9 as "Ball"").
void AddImportProperties(CSWFTag& record, const std::string& url, uint16_t id, const std::string& name);
// "Symbols Count", then each class name with its character id; the names
// are movie strings of `movie`.
void AddSymbolClassProperties(CSWFTag& record, const SymbolClassRecord& symbols, const CSWFBaseParse& movie);
// On the character the grid scales: "9-slice scaling grid" = "(x,y) [w x h]".
void AddScalingGridProperties(CSWFTag& target, const TwipsRect& grid);

} // namespace kvx
