/*
 * Joins a layer's base name and its numbers, with the masked form built on the plain one.
 */
#include "model/import/layer_names.h"

namespace kvx {

std::string LayerName(const char* base, int number)
{
    return std::string(base) + " " + std::to_string(number);
}

std::string MaskedLayerName(int depth, int maskDepth)
{
    return LayerName(kMaskedLayer, depth) + " - " + std::to_string(maskDepth);
}

} // namespace kvx
