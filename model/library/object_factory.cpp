#include "model/library/object_factory.h"

#include "model/image/image.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "model/video/video.h"

#include <array>

namespace kvx {

namespace {

template <typename T>
std::unique_ptr<zelObj> Make()
{
    return std::make_unique<T>();
}

// Every type a library stream may hold. Texts and library sprites may come
// from the library's factories instead (see zelLibrary).
constexpr std::array<ObjectClass, 10> kObjectClasses{{
    {GObjImage, Make<zelImage>},
    {GObjSound, Make<zelSound>},
    {GObjFont, Make<zelFont>},
    {GObjVideo, Make<zelVideo>},
    {GObjShape, Make<zelShape>},
    {GObjText, Make<zelText>},
    {GObjButton, Make<zelButton>},
    {GObjMorphShape, Make<zelMorphShape>},
    {GObjSprite, Make<zelSprite>},
    {GObjLibrarySprite, Make<zelSprite>},
}};

} // namespace

const ObjectClass* FindObjectClass(uint16_t type)
{
    for (const ObjectClass& row : kObjectClasses)
        if (row.type == type) return &row;
    return nullptr;
}

} // namespace kvx
