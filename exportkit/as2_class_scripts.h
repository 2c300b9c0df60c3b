// The ActionScript 2 classes a movie defines, as the FLA and XFL drivers
// find them in the model: the script text and dotted class name of each
// sprite's init clip actions that define a class; and the ActionScript
// version both documents give the movie.
#pragma once

#include <string>
#include <vector>

namespace kvx {

class CSWFParse;
class zelAction;
class zelLibrary;
class zelObj;
class zelSprite;

struct As2ClassScript {
    std::string className;
    // "#initclip N", the class, "#endinitclip".
    std::string scriptText;
};

// The sprite's init clip actions when they define a class; else null.
const zelAction* As2ClassActionsOf(const zelSprite& sprite);
// 3 when the movie holds ABC blocks, else 2 when a sprite of the
// components defines a class, else 1.
int DocumentActionScriptVersion(const CSWFParse* movie, const std::vector<zelObj*>& components);

// In library order.
std::vector<As2ClassScript> As2ClassScripts(const zelLibrary& library);
// The same for a parsed movie, imported in a model run of its own.
std::vector<As2ClassScript> MovieAs2ClassScripts(const CSWFParse& movie);

} // namespace kvx
