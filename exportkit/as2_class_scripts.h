// The ActionScript 2 classes a movie defines, as the FLA and XFL drivers
// will find them in the model: the script text and dotted class name of
// each action component with its class flag set.
//
// Stand-in until the SWF importer lands: the action components are built
// here from the movie's init clip actions, as the importer will build them.
#pragma once

#include <string>
#include <vector>

class CSWFParse;

namespace kvx {

struct As2ClassScript {
    std::string className;
    // "#initclip N", the class, "#endinitclip".
    std::string scriptText;
};

// In the movie's block order.
std::vector<As2ClassScript> MovieAs2ClassScripts(const CSWFParse& movie);

} // namespace kvx
