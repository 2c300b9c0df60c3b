// Entries of a character key by frame, as their x translations.
#pragma once

#include "model/timeline/character_key.h"

#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

inline std::vector<int32_t> Xs(const zelCharacterKey& key)
{
    std::vector<int32_t> xs;
    for (size_t i = 0; i < key.GetCount(); ++i) xs.push_back(key.GetCharacter(i)->matrix.translateX);
    return xs;
}

} // namespace test

} // namespace kvx
