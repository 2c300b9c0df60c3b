#include "model/import/swf_importer.h"

#include "model/library/library.h"
#include "model/action/zel_action.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "util/progress_subjects.h"

#include <vector>

namespace kvx {

namespace {

// The lowest id that no record of the movie defines or refers to; 0 when
// the movie uses them all.
uint16_t UnusedCharacterId(const CSWFTag& movieRoot)
{
    std::vector<bool> used(0x10000);
    for (const CSWFTag* record : movieRoot.Children()) {
        used[record->characterId] = true;
        for (const uint16_t id : record->referencedIds) used[id] = true;
    }
    for (uint32_t id = 1; id < used.size(); ++id)
        if (!used[id]) return uint16_t(id);
    return 0;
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
    for (size_t i = 1; i <= records.size(); ++i) {
        std::unique_ptr<zelObj> object = ConvertTag(*records[i - 1]);
        // The player shows a definition of id 0 like any other, where the
        // model's 0 means "no id": the first one takes an id the movie leaves
        // free, and its placements follow it there.
        if (object && object->characterId == 0 && idOfZero_ == 0) {
            idOfZero_ = UnusedCharacterId(movieRoot);
            object->characterId = idOfZero_;
        }
        if (object && object->characterId != 0 &&
            (!library_.FindComponent(object->characterId) || object->IsType(GObjFont))) {
            AddByLabel(std::move(object), *records[i - 1]);
        } else if (object && library_.onDelete && object->marker != 0) {
            library_.onDelete(object.get());
        }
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

zelObj* SWFImporter::AddByLabel(std::unique_ptr<zelObj> object, const CSWFTag& record)
{
    library_.MakeDefaultName(object->name, true);
    if (!options_.keepDefaultNames) object->name = record.FormatLabel(true, true);
    return library_.AddComponent(std::move(object), true);
}

void SWFImporter::KeepTag(zelObj& object, const CSWFTag& record) const
{
    const std::span<const uint8_t> bytes = parser_.GetRecordBytes(record);
    object.SetTagBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    object.characterId = record.characterId;
    object.tagCode = record.tagCode;
}

std::vector<uint8_t> SWFImporter::CopyTagBody(const kvx::RecordSpan& record, bool skipId) const
{
    std::span<const uint8_t> body = parser_.GetRecordBody(record);
    if (skipId) body = body.subspan(std::min<size_t>(2, body.size()));
    return {body.begin(), body.end()};
}

void SWFImporter::FinishObject(zelObj& object, const CSWFTag& record) const
{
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
    if (body.Overran()) return;
    object.hasEdgeBounds = 1;
    object.edgeBounds = Rect{edges.xmin, edges.ymin, edges.xmax, edges.ymax};
}

} // namespace kvx
