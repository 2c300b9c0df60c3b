// The step where the FLA driver builds the movie model from the parsed
// movie. The SWF importer has not landed yet: this stand-in says so, and
// the driver fails cleanly. When the importer lands, ImportForExport calls
// it and kImporterBuilt becomes true.
#pragma once

#include <string>

class CSWFParse;
class zelSprite;

namespace kvx {

struct FlaExportOptions;

inline constexpr bool kImporterBuilt = false;

// Imports the movie into the current keeper's library and the root
// sprite's timeline; "" or why not.
std::string ImportForExport(const CSWFParse& movie, zelSprite& root, const FlaExportOptions& options);

} // namespace kvx
