// The scripts a one-frame movie of placements carries so that its characters
// start as they do in the movie: the init clips of its sprites with the
// ActionScript 2 classes they register, the export names and class names of
// its characters, and the ActionScript 3 blocks that define those classes.
#pragma once

#include <vector>

namespace kvx {

class CSWFParse;
class CSWFTag;

class StandaloneMovie;

// Adds to `needed` the movie's ActionScript 2 class packages (the sprites
// exported as "__Packages.<class>", whose init clips define the classes)
// when a character of the frame runs ActionScript 1/2: a sprite, a button
// or a placement with clip actions (`placesClipActions`).
void AddClassPackages(const CSWFParse& source, std::vector<CSWFTag*>& needed, bool placesClipActions);

// After the definitions of `needed`: one ExportAssets of the export names
// that name them, the DoInitAction records of its sprites in file order, and
// when a class is bound to one of them, every DoABC block, the FileAttributes
// record that lets them run, and one SymbolClass of those bindings. The
// movie's own class (bound to id 0) stays out: it would run the whole movie.
void AddInitialisingScripts(StandaloneMovie& movie, const CSWFParse& source, const std::vector<CSWFTag*>& needed);

} // namespace kvx
