// A button's own tag: its records placed on the state layers of their
// depths, its condition records kept as raw action blocks.
#include "model/timeline/button.h"

#include "model/action/zel_action.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/value/swf_conversions.h"
#include "swf/records/button_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

namespace kvx {

namespace {

// Ties a state flag of a button record to the frame that shows this state.
struct StateBit {
    uint8_t flag;
    int frame;
};
// The order in which a record places its character: hit, down, over, up.
constexpr StateBit kStateOrder[] = {{0x08, 3}, {0x04, 2}, {0x02, 1}, {0x01, 0}};

// The filters of a record as the model keeps them: convolutions make no
// record, and the list ends at a kind the reader did not know, after which
// nothing in it can be trusted.
std::vector<std::unique_ptr<CSWFFilter>> ModelFilters(const kvx::FilterList& list)
{
    std::vector<std::unique_ptr<CSWFFilter>> filters;
    // With an unknown kind at position 2, the filters at 0 and 1 are kept; without one the whole
    // list is.
    const size_t known = list.unknownKindAt.value_or(list.filters.size());
    for (size_t i = 0; i < known && i < list.filters.size(); ++i)
        if (list.filters[i]->filterId != kFilterConvolution) filters.push_back(list.filters[i]->Clone());
    return filters;
}

} // namespace

uint32_t zelButton::ParseFromSwf(int swfVersion)
{
    const uint32_t code = ReadTagHeaderAt(0);
    if (code != TagCode::DefineButton && code != TagCode::DefineButton2) return code;
    const std::span<const uint8_t> bytes(TagBytes());
    // Taken after the header has been read, so the position is the first byte of the body and the
    // span below ends with the tag.
    const uint64_t bodyStart = ReadPosition();
    kvx::RecordReader body(bytes.subspan(bodyStart, TagBodyEnd() - bodyStart));
    if (code == TagCode::DefineButton) {
        const kvx::DefineButtonRecord button = kvx::ReadDefineButton(body);
        characterId = button.id;
        for (const kvx::ButtonRecord& record : button.records) PlaceRecord(record, false);
        // DefineButton has a single action list without conditions, so its block is stored with
        // condition flags 0.
        if (button.actions) AddConditionActions(0, *button.actions, swfVersion);
    } else {
        definedByButton2 = true;
        const kvx::DefineButton2Record button = kvx::ReadDefineButton2(body);
        characterId = button.id;
        for (const kvx::ButtonRecord& record : button.records) PlaceRecord(record, true);
        for (const kvx::ButtonCondAction& condition : button.conditions)
            AddConditionActions(condition.condition, condition.actions, swfVersion);
    }
    // The script text is built once, after the last block is in. A button without actions keeps a
    // null pointer here, which PlaceRecord tests when such a button is placed in another.
    if (actions) {
        actions->BuildScriptText();
        actions->hasSimpleText = 0;
    }
    return code;
}

void zelButton::PlaceRecord(const kvx::ButtonRecord& record, bool withColorTransform)
{
    // The layer is fetched before the object is looked up, so a depth gets its layer even when its
    // character is unknown and nothing is placed.
    zelLayer& layer = StateLayer(record.depth);
    zelMatrix matrix;
    MatrixFromSwf(record.matrix, matrix);
    zelCxform cxform;
    if (withColorTransform) ReadSwfCxform(record.colorTransform, cxform);
    const std::vector<std::unique_ptr<CSWFFilter>> filters = ModelFilters(record.filters);
    const uint8_t blendMode = (record.flags & kvx::kButtonHasBlendMode) ? record.blendMode : 0;
    zelObj* object = record.characterId ? zelDataKeeper::Instance().Library().FindComponent(record.characterId) : nullptr;
    if (!object) return;
    const auto* placedButton = dynamic_cast<const zelButton*>(object);
    for (const StateBit& state : kStateOrder) {
        // A record can serve several states: flags 0x09 place the character on frame 3 (hit) and
        // then on frame 0 (up), with a separate key for each.
        if (!(record.flags & state.flag)) continue;
        zelFrameClip* clip = layer.FindFrameClip(state.frame);
        if (!clip) continue;
        zelCharacterKey* key = clip->AddCharacterKeyFront(object, matrix, cxform, 0);
        // A placed button hands a copy of its actions to the key. They are taken as they are now,
        // so that button must have been parsed before this one.
        if (placedButton && placedButton->actions) key->clipActions = CloneAction(placedButton->actions.get());
        // Each entry owns its filters, so every state needs its own clones; moving them would
        // leave the later states without any.
        for (const auto& filter : filters) key->GetCharacter(0)->filters.push_back(filter->Clone());
        key->blendMode = blendMode;
        key->depth = int16_t(record.depth);
    }
}

void zelButton::AddConditionActions(uint32_t conditions, std::span<const uint8_t> bytes, int swfVersion)
{
    // The first block creates the action object, and later ones are appended in the order of the
    // records.
    if (!actions) {
        actions = std::make_unique<zelAction>();
        actions->swfVersion = swfVersion;
        actions->kind = ActionKindButton;
        actions->hasSimpleText = 0;
    }
    // The bytes are copied because the span only views memory that the block does not own.
    actions->blocks.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), conditions, 0, 0});
}

} // namespace kvx
