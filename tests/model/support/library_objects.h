// Objects put into the current run's library for tests, fuzz targets and
// seed tools: stand-ins for the characters that placements and fills name.
#pragma once

#include "model/library/library.h"
#include "model/object/data_keeper.h"

#include <cstdint>
#include <memory>

namespace kvx {

namespace test {

// A new object of the class with the character id, in the library; returned.
template <typename T>
T* AddToLibrary(uint16_t id)
{
    auto object = std::make_unique<T>();
    object->characterId = id;
    return static_cast<T*>(zelDataKeeper::Instance().Library().AddComponent(std::move(object), true));
}

} // namespace test

} // namespace kvx
