/*
 * Prints a model matrix as six numbers, in the transform form for gradients and patterns or the
 * bare form for placements.
 */
#include "web/html5/matrix_text.h"

#include <locale>
#include <sstream>

namespace kvx {

namespace {

// The divisor applies to scale and skew only; the translation is always twips to pixels. With
// divisor 20, a scale of 20 gives 1 and a translation of 100 gives 5.
std::string Join(const zelMatrix& m, double divisor, const char* separator)
{
    std::ostringstream text;
    // Keeps a decimal comma from mixing with the separators.
    text.imbue(std::locale::classic());
    text << m.scaleX / divisor << separator << m.skew0 / divisor << separator << m.skew1 / divisor << separator
         << m.scaleY / divisor << separator << m.translateX / 20.0 << separator << m.translateY / 20.0;
    return text.str();
}

} // namespace

std::string MatrixText(const zelMatrix& matrix, double divisor)
{
    return "matrix(" + Join(matrix, divisor, ", ") + ")";
}

std::string PlacementMatrixText(const zelMatrix& matrix) { return Join(matrix, 1.0, ","); }

} // namespace kvx
