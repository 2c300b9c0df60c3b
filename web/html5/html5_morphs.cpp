/*
 * Turns morph shapes into page definitions. The start shape goes out under the morph's own id, and
 * the morph is remembered in morphs_; an in-between shape is then interpolated on request and
 * appended to the page's tags, so the definition has to be built first.
 */
#include "web/html5/html5_writer.h"

#include "model/library/library.h"
#include "model/library/library.h"
#include "model/shape/morph_shape.h"
#include "swf/parse/swf_tag.h"
#include "web/html5/morph_frames.h"

namespace kvx {

// A missing component, or one of another type, leaves the object as it was and the morph
// unregistered.
void CHtml5Writer::BuildMorphShapeObject(Json::Value& object, const CSWFTag& record)
{
    const zelObj* component = library_->FindComponent(record.characterId);
    if (!component || !component->IsType(GObjMorphShape)) return;
    const auto& morph = static_cast<const zelMorphShape&>(*component);
    BuildShapeObject(morph.StartShape(), object, record.characterId, false);
    morphs_[record.characterId] = &morph;
}

// The ratio runs from 0 to 65535 and is scaled to 0 to 1, so 32768 is about halfway. False means
// the id has no registered morph.
bool CHtml5Writer::MorphFrameShape(int characterId, uint16_t ratio)
{
    const auto found = morphs_.find(characterId);
    if (found == morphs_.end()) return false;
    const zelMorphShape& morph = *found->second;
    const std::unique_ptr<zelShape> shape = InterpolateShape(morph.StartShape(), morph.EndShape(), ratio / 65535.0);
    ++idCounter_;
    Json::Value object(Json::objectValue);
    // The morph's own id decides whether the frame shape is a mask.
    BuildShapeObject(*shape, object, characterId, true);
    // The counter starts at 1 and is raised first, so the first frame shape of morph 12 on a page
    // is "12-2". The new number keeps frames of one morph apart.
    object["id"] = std::to_string(characterId) + "-" + std::to_string(idCounter_);
    object["type"] = 2;
    (*root_)["tags"].append(object);
    return true;
}

} // namespace kvx
