// The importer's entry point for the movie writers and tools: a parsed movie
// in, the library and the root timeline of the model out.
#pragma once

#include "model/import/import_options.h"
#include "model/library/library.h"
#include "model/timeline/sprite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kvx {

class CSWFParse;

struct ImportedMovie {
    // The main timeline; its keys point into the library.
    std::unique_ptr<zelSprite> root;
    // The run's library, owned by the run's data keeper (never null).
    zelLibrary* library = nullptr;
    // The copies of shapes that placements show in place of the shape, by
    // the placing frame's movie offset and the placed id: a shape filling
    // with a bitmap of id 0, or of an id defined again, fills with the one
    // its frame shows (SWFImporter::FindPlacedObject).
    std::map<std::pair<uint32_t, uint16_t>, uint16_t> placedCopies;
    // The class a SymbolClass entry of id 0 binds to the movie; empty when none.
    std::string documentClass;
    // False when the cancel question or the parser's cancel flag stopped the import:
    // the library keeps what was added, the root has no timeline.
    bool complete = false;
};

// Runs inside the caller's model run (ModelRun, one per export): the run's
// keeper gets `library` (a new one with the callbacks the caller set; an
// empty one when null), which the import then fills. The parser must hold
// its buffer; nothing of the model refers to it afterwards.
ImportedMovie ImportSWF(const CSWFParse& movie, const SwfImportOptions& options, const ImportCancelled& cancelled = {},
                        std::unique_ptr<zelLibrary> library = nullptr);

} // namespace kvx
