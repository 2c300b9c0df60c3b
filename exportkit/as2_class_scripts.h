// The ActionScript 2 classes a movie defines, as the FLA and XFL drivers
// find them in the model: the script text and dotted class name of each
// sprite's init clip actions that define a class.
#pragma once

#include <string>
#include <vector>

namespace kvx {

class CSWFParse;
class zelLibrary;

struct As2ClassScript {
    std::string className;
    // "#initclip N", the class, "#endinitclip".
    std::string scriptText;
};

// In library order.
std::vector<As2ClassScript> As2ClassScripts(const zelLibrary& library);
// The same for a parsed movie, imported in a model run of its own.
std::vector<As2ClassScript> MovieAs2ClassScripts(const CSWFParse& movie);

} // namespace kvx
