// Builds the movie model that the XFL export writes.
//
// Stand-in until the SWF importer lands: a movie that defines and places
// nothing (only header, script, class-binding, label and frame records)
// gives an empty library and an empty main timeline, with the document
// class its SymbolClass record binds to the main timeline; any other movie
// is refused with "the importer is not built yet". Swapping in the importer
// is a change of this one function's body.
#pragma once

#include <cstdint>
#include <string>

class CSWFParse;
class zelLibrary;
class zelSprite;

namespace kvx {

struct XflImportOptions {
    int32_t motionPrecision = 4;
    bool generateGuideLine = true;
    bool convertStaticTextToShape = false;
    bool convertMorphShapeToShapes = false;
};

// Fills the library and the root sprite's timeline from the movie; the
// movie's document class (ActionScript 3) into `documentClass`. False, with
// the reason in `error`, when the movie cannot be imported.
bool ImportForExport(const CSWFParse& movie, const XflImportOptions& options, zelLibrary& library, zelSprite& root,
                     std::string& documentClass, std::string& error);

} // namespace kvx
