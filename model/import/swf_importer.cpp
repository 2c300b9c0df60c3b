/*
 * Drives the conversion of a parsed movie into library components and a root timeline. ImportSWF
 * takes the movie's child records in order, has ConvertTag make an object for a record not added
 * before, and passes it to AddDefinition, which settles its model id and notes it in definitions_.
 * Placements and bitmap fills later find their model ids through DefinitionAt, which chooses by
 * movie offset when an id is defined more than once. They depend on the definitions being there
 * first, so the root timeline is built after the record loop.
 */
#include "model/import/swf_importer.h"

#include "model/library/library.h"
#include "model/action/zel_action.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "util/progress_subjects.h"

#include <algorithm>
#include <vector>

namespace kvx {

namespace {

// The ids the movie's records define or refer to.
std::vector<bool> UsedCharacterIds(const CSWFTag& movieRoot)
{
    // One slot for each value of a 16-bit id, 0 to 65535, so indexing by an id stays in range.
    std::vector<bool> used(0x10000);
    // Id 0 counts as taken, so FreshCharacterId cannot hand it out and its result of 0 can only
    // mean that no id is left.
    used[0] = true;
    for (const CSWFTag* record : movieRoot.Children()) {
        used[record->characterId] = true;
        for (const uint16_t id : record->referencedIds) used[id] = true;
    }
    return used;
}

} // namespace

SWFImporter::SWFImporter(const CSWFParse& parser, zelLibrary& library, const kvx::SwfImportOptions& options,
                         kvx::ImportCancelled cancelled)
    : parser_(parser), library_(library), options_(options), cancelled_(std::move(cancelled))
{
}

bool SWFImporter::ImportSWF(const CSWFTag& movieRoot, zelSprite& root, bool freeButtonActions)
{
    root_ = &root;
    // Every definition and placement looks its object up; ids are set before an object is added.
    const zelLibrary::IdIndex index(library_);
    const std::shared_ptr<CSubject> subject = CSubjectManager::GetInstance().Find(kImportSwfSubject);
    const std::vector<CSWFTag*>& records = movieRoot.Children();
    const double n = double(records.size());
    usedIds_ = UsedCharacterIds(movieRoot);
    for (size_t i = 1; i <= records.size(); ++i) {
        const CSWFTag& record = *records[i - 1];
        // A record a placement of a clip before it needed is added already.
        if (!converted_.contains(&record)) {
            if (std::unique_ptr<zelObj> object = ConvertTag(record)) AddDefinition(std::move(object), record);
        }
        // This stage reports 40 to 80 percent. With 4 records, the first gives 1 / 4 * 40 + 40 =
        // 50 and the last gives 80.
        const int percent = int(double(i) / n * 40 + 40);
        if (subject) subject->Notify(percent);
        if (parser_.IsCancelled() || (cancelled_ && cancelled_())) {
            root_ = nullptr;
            return false;
        }
    }
    BuildTimeline(movieRoot, root);
    if (freeButtonActions) {
        // The placements hold their own copies.
        std::vector<zelObj*> components;
        for (const auto& component : library_.Components()) components.push_back(component.get());
        for (zelObj* component : components)
            if (component->IsType(GObjButton)) static_cast<zelButton*>(component)->actions.reset();
    }
    root_ = nullptr;
    return true;
}

zelObj* SWFImporter::AddDefinition(std::unique_ptr<zelObj> object, const CSWFTag& record)
{
    // A font keeps its id even if the library holds that id already; only id 0 makes it take a
    // fresh one.
    if (object->characterId == 0 || (!object->IsType(GObjFont) && library_.FindComponent(object->characterId)))
        object->characterId = FreshCharacterId();
    // No id was left. The object dies with the unique_ptr on return, and neither converted_ nor
    // definitions_ gets an entry for it.
    if (object->characterId == 0) {
        if (library_.onDelete && object->marker != 0) library_.onDelete(object.get());
        return nullptr;
    }
    converted_.insert(&record);
    // Filed under the movie's id, with the model's id beside it. If a second definition of id 5
    // was given id 12, definitions_[5] holds model ids 5 and 12.
    definitions_[record.characterId].push_back({&record, object->characterId});
    return AddByLabel(std::move(object), record);
}

uint16_t SWFImporter::FreshCharacterId()
{
    // Takes the lowest free id and marks it, so with 0, 1, 2 and 4 used the first call gives 3 and
    // the next 5.
    const auto free = std::find(usedIds_.begin(), usedIds_.end(), false);
    if (free == usedIds_.end()) return 0;
    *free = true;
    return uint16_t(free - usedIds_.begin());
}

const SWFImporter::Definition* SWFImporter::DefinitionAt(uint16_t id, uint32_t offset) const
{
    const auto found = definitions_.find(id);
    if (found == definitions_.end()) return nullptr;
    const Definition* shown = nullptr;
    // Relies on ascending offsets. With definitions at 100 and 500, offset 300 gives the first and
    // 600 the second; 50 also gives the first, because the first entry is taken without an offset
    // test.
    for (const Definition& definition : found->second) {
        if (shown && definition.record->recordOffset >= offset) break;
        shown = &definition;
    }
    return shown;
}

uint16_t SWFImporter::ModelIdAt(uint16_t id, uint32_t offset) const
{
    const Definition* shown = DefinitionAt(id, offset);
    return shown ? shown->modelId : 0;
}

std::map<uint16_t, uint16_t> SWFImporter::BitmapIdsAt(const CSWFTag& shape, uint32_t offset) const
{
    std::map<uint16_t, uint16_t> ids;
    for (const uint16_t id : shape.referencedIds) {
        const uint16_t shown = ModelIdAt(id, offset);
        // An id that maps to itself or to nothing is left out, so an empty map means the fills
        // keep the ids the record names.
        if (shown != 0 && shown != id) ids[id] = shown;
    }
    return ids;
}

zelObj* SWFImporter::AddByLabel(std::unique_ptr<zelObj> object, const CSWFTag& record)
{
    library_.MakeDefaultName(object->name, true);
    if (!options_.keepDefaultNames) object->name = record.FormatLabel(true, true);
    return library_.AddComponent(std::move(object), true);
}

void SWFImporter::KeepTag(zelObj& object, const CSWFTag& record) const
{
    const std::span<const uint8_t> bytes = parser_.GetRecordBytes(record);
    // The object gets its own copy of the whole record, header included. MakeSound and
    // MakeMorphShape afterwards replace it with the body alone.
    object.SetTagBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    object.characterId = record.characterId;
    object.tagCode = record.tagCode;
}

std::vector<uint8_t> SWFImporter::CopyTagBody(const kvx::RecordSpan& record, bool skipId) const
{
    std::span<const uint8_t> body = parser_.GetRecordBody(record);
    // The character id takes two bytes. The minimum keeps subspan in range for a shorter body,
    // which then comes out empty.
    if (skipId) body = body.subspan(std::min<size_t>(2, body.size()));
    return {body.begin(), body.end()};
}

void SWFImporter::FinishObject(zelObj& object, const CSWFTag& record) const
{
    // Both callbacks run before the record's bounds are set below, and before AddDefinition may
    // change the id and the name.
    if (library_.onComponentRead) library_.onComponentRead(0, &object);
    if (library_.onAdded) library_.onAdded(&object);
    object.bounds = Rect{record.bounds.xmin, record.bounds.ymin, record.bounds.xmax, record.bounds.ymax};
    // Only DefineShape4 and DefineMorphShape2 carry edge bounds, right after
    // their (start) bounds; a morph shape's end bounds lie between.
    if (record.tagCode != TagCode::DefineShape4 && record.tagCode != TagCode::DefineMorphShape2) return;
    kvx::RecordReader body(parser_.GetRecordBody(record));
    body.U16();
    body.Rect();
    if (record.tagCode == TagCode::DefineMorphShape2) body.Rect();
    const kvx::TwipsRect edges = body.Rect();
    // A body that ends too early leaves the object without edge bounds instead of with values that
    // were not in the record.
    if (body.Overran()) return;
    object.hasEdgeBounds = 1;
    object.edgeBounds = Rect{edges.xmin, edges.ymin, edges.xmax, edges.ymax};
}

} // namespace kvx
