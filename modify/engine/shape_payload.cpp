#include "modify/engine/shape_payload.h"

bool LoadShapeReplacement(const CReplaceRecord&, const CSWFBaseParse&, ReplacePayloadVector&, std::string* error)
{
    // Shape files are read with the shape and SVG work; until then a shape
    // replacement fails the apply rather than vanish from the saved movie.
    if (error) *error = "shape files cannot be used yet";
    return false;
}
