// Placements on a layer: a new one-frame clip with its character key, or
// the continuation of the layer's last clip by one more frame; and the clip
// events of placements as model actions.
#include "model/import/swf_importer.h"

#include "model/action/zel_action.h"
#include "model/library/library.h"
#include "model/shape/shape.h"
#include "model/timeline/button.h"
#include "model/timeline/layer.h"
#include "model/value/swf_conversions.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/placement_records.h"
#include "swf/records/record_reader.h"

namespace kvx {

namespace {

// Copies one frame's matrix, colours, ratio and filters into a key entry. Filters are cloned, so
// the entry does not share them with the parsed placement.
std::unique_ptr<zelCharacter> EntryOf(const CSWFCharacterVal& placement)
{
    auto entry = std::make_unique<zelCharacter>();
    MatrixFromSwf(placement.matrix, entry->matrix);
    ReadSwfCxform(placement.colorTransform, entry->cxform);
    entry->ratio = int16_t(placement.ratio);
    for (const auto& filter : placement.filters) entry->filters.push_back(filter->Clone());
    return entry;
}

} // namespace

// Finds the model object a placement shows at a movie offset. The definition in force there wins;
// failing that, the library is asked, then the record is converted on demand. Shapes go on to
// ShapeShownAt, since their bitmap fills can depend on the offset.
zelObj* SWFImporter::FindPlacedObject(uint16_t id, uint32_t offset)
{
    const Definition* shown = DefinitionAt(id, offset);
    if (!shown) {
        // Imported characters are in the library without a definition; a
        // clip may place a character defined after it.
        if (id == 0) return nullptr;
        if (zelObj* object = library_.FindComponent(id)) return object;
        ConvertMissing(parser_.GetRoot()->FindById(id, false));
        shown = DefinitionAt(id, offset);
        if (!shown) return library_.FindComponent(id);
    }
    zelObj* object = library_.FindComponent(shown->modelId);
    if (!object || !object->IsType(GObjShape)) return object;
    zelObj* placed = ShapeShownAt(*object, *shown->record, offset);
    if (placed != object) placedCopies_[{offset, id}] = placed->characterId;
    return placed;
}

// Picks the shape whose bitmap fills match the offset. If they already match, that is the shape
// itself; otherwise a first placement rewrites it in place and later ones get a copy, shared by
// placements with the same fills. If the shape maps 4 to 4 and a later placement maps 4 to 9, that
// placement shows a copy.
zelObj* SWFImporter::ShapeShownAt(zelObj& shape, const CSWFTag& record, uint32_t offset)
{
    std::map<uint16_t, uint16_t> images = BitmapIdsAt(record, offset);
    auto& own = static_cast<zelShape&>(shape);
    // Recorded before the comparison, so a shape once shown as it is will not be rewritten by a
    // later placement.
    const bool firstPlacement = placedShapes_.insert(&shape).second;
    if (images == own.bitmapIds) return &shape;
    if (firstPlacement) {
        // Shown nowhere yet (ffmpeg defines the shape before any picture):
        // the shape itself fills with what its first placement shows.
        const uint16_t id = own.characterId;
        // The shape starts over from its record, so the model id saved above is put back
        // afterwards.
        own.ClearRecords();
        KeepTag(own, record);
        own.characterId = id;
        own.bitmapIds = std::move(images);
        if (library_.onComponentRead) library_.onComponentRead(0, &own);
        return &shape;
    }
    zelObj*& shown = shapesShown_[{&shape, images}];
    if (shown) return shown;
    // Set for this one conversion and cleared after it, so later conversions are not tied to this
    // offset.
    fillsShownAt_ = offset;
    std::unique_ptr<zelObj> copy = ConvertTag(record);
    fillsShownAt_.reset();
    const uint16_t id = FreshCharacterId();
    // Falls back to the shape itself. The map entry stays null, so the next placement with these
    // fills tries again.
    if (!copy || id == 0) return &shape;
    copy->characterId = id;
    shown = AddByLabel(std::move(copy), record);
    return shown;
}

// Starts a one-frame clip for a placement. The clip is made even when its object is missing or is
// an image, sound or font; it is then returned without adding a key.
zelFrameClip* SWFImporter::AddPlacement(zelLayer& layer, int frame, const CSWFCharacterVal& placement,
                                        uint32_t offset)
{
    zelObj* object = FindPlacedObject(placement.characterId, offset);
    zelFrameClip* clip = layer.SplitFrameClip(std::make_unique<zelFrameClip>(uint16_t(frame), 1), frame, false);
    if (!object || object->Type() == GObjNone || object->IsType(GObjImage) || object->IsType(GObjSound) ||
        object->IsType(GObjFont))
        return clip;
    zelMatrix matrix;
    MatrixFromSwf(placement.matrix, matrix);
    zelCxform cxform;
    ReadSwfCxform(placement.colorTransform, cxform);
    zelCharacterKey* key = clip->AddCharacterKey(object, matrix, cxform, int16_t(placement.ratio), &placement.filters);
    key->depth = int16_t(placement.depth);
    key->instanceName = placement.name;
    key->clipDepth = int16_t(placement.clipDepth);
    key->blendMode = placement.blendMode;
    key->bitmapCaching = placement.bitmapCaching;
    const std::span<const uint8_t> events = parser_.GetClipActionBytes(placement);
    if (!events.empty()) {
        key->clipActions = std::make_unique<zelAction>();
        key->clipActions->kind = ActionKindClipEvent;
        key->clipActions->swfVersion = parser_.GetVersion();
        ParseClipActions(events, *key->clipActions);
        key->clipActions->BuildScriptText();
    }
    if (object->IsType(GObjButton)) {
        const auto& button = static_cast<const zelButton&>(*object);
        // A button's own actions replace clip actions read above; a button without any leaves
        // them.
        if (button.actions) key->clipActions = CloneAction(button.actions.get());
    }
    return clip;
}

// Carries the layer's last clip on to frame w; the clip must already have a key. Changed frames
// append an entry and mark the clip as motion; unchanged ones lengthen a still clip, or split off
// a new still clip after motion.
zelFrameClip* SWFImporter::Continue(zelLayer& layer, zelFrameClip& clip, const CSWFCharacterVal& placement,
                                    bool modified, int w) const
{
    zelCharacterKey& key = *clip.Keys().front();
    if (modified) {
        if (!key.IsPerFrame()) key.MakeEntriesPerFrame();
        key.AddEntry(EntryOf(placement));
        clip.flags = (clip.flags | FrameClipMotionTween) & ~FrameClipStatic;
        // Both ends count: a clip from frame 2 to frame 5 has length 4.
        clip.length = uint16_t(w - clip.start + 1);
        return &clip;
    }
    if (clip.flags & FrameClipMotionTween) {
        // The moves ended a frame ago: that frame starts a still clip.
        zelFrameClip* still = layer.InsertKeyFrame(w - 1);
        if (!still || still->Keys().empty()) return &clip;
        still->flags = (still->flags | FrameClipStatic) & ~FrameClipMotionTween;
        zelCharacterKey& stillKey = *still->Keys().front();
        const zelCharacter* first = stillKey.GetCharacter(0);
        // With motion through frame 4 and w at 5, the still clip starts at 4 and covers frames 4
        // and 5, hence two entries and length 2.
        stillKey.SetEntries(first ? first->Clone() : nullptr, 2, false);
        still->length = 2;
        return still;
    }
    // Entry count and clip length grow together, one per frame.
    key.SetEntryCount(key.GetCount() + 1);
    clip.length = uint16_t(w - clip.start + 1);
    return &clip;
}

void SWFImporter::ParseClipActions(std::span<const uint8_t> block, zelAction& actions) const
{
    kvx::RecordReader in(block);
    for (const kvx::ClipActionRecord& record : kvx::ReadClipActions(in, parser_.GetVersion()).records) {
        // A key press needs its key code: a record of no bytes has none.
        if ((record.events & kvx::kClipEventKeyPress) && !record.keyCode) continue;
        zelActionBlock kept;
        // Copied, so the kept action does not depend on the parser's buffer.
        kept.bytes.assign(record.actions.begin(), record.actions.end());
        kept.eventFlags = record.events;
        kept.keyCodeOrInitOrder = record.keyCode.value_or(0);
        actions.blocks.push_back(std::move(kept));
    }
}

} // namespace kvx
