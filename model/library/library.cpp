/*
 * Keeps components in an owning list and hands out raw pointers to them. Lookups by id search that
 * list, or a map while an IdIndex lives; both answer with the first component of an id, so ids
 * must not change under a live index except through ClearCharacterIds. Reading a stream makes each
 * object from its type word, lets it read itself, then passes it through AddComponent, the same
 * path that new fonts take, so numbering and the map stay in step.
 */
#include "model/library/library.h"

#include "model/library/object_factory.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/font.h"

namespace kvx {

namespace {

// A component's stream holds at least its type word.
constexpr uint64_t kMinComponentBytes = 2;

} // namespace

zelLibrary::~zelLibrary()
{
    // The notification comes while the component still exists but after its bytes are freed. Slots
    // already passed are null by then, so an onDelete callback must not walk or search the list.
    for (auto& component : components_) {
        if (!component->TagBytes().empty()) component->ReleaseTagBytes();
        if (onDelete) onDelete(component.get());
        component.reset();
    }
}

zelObj* zelLibrary::AddComponent(std::unique_ptr<zelObj> object, bool numberIt)
{
    if (!object) return nullptr;
    // Counters read from a stream may stand anywhere; they wrap.
    if (numberIt) {
        // The unsigned addition makes the wrap well defined: 2147483647 is followed by
        // -2147483648.
        sequenceCounter = int32_t(uint32_t(sequenceCounter) + 1);
        object->flagWord = uint32_t(sequenceCounter);
    }
    components_.push_back(std::move(object));
    zelObj* added = components_.back().get();
    // emplace keeps an entry that is already there, so a later component with the same id does not
    // displace the first, just as in the list search.
    if (byId_ && added->characterId != 0) byId_->emplace(added->characterId, added);
    return added;
}

zelObj* zelLibrary::FindComponent(uint16_t id) const
{
    if (id == 0) return nullptr;
    if (byId_) {
        const auto found = byId_->find(id);
        return found == byId_->end() ? nullptr : found->second;
    }
    for (const auto& component : components_)
        if (component->characterId == id) return component.get();
    return nullptr;
}

zelLibrary::IdIndex::IdIndex(zelLibrary& library) : library_(library)
{
    // Only the outermost index owns the map. A nested one leaves owns_ false, so its destructor
    // does not take the map from the outer one.
    if (library_.byId_) return;  // an outer index serves
    owns_ = true;
    library_.byId_ = std::make_unique<std::unordered_map<uint16_t, zelObj*>>();
    for (const auto& component : library_.components_)
        if (component->characterId != 0) library_.byId_->emplace(component->characterId, component.get());
}

zelLibrary::IdIndex::~IdIndex()
{
    if (owns_) library_.byId_.reset();
}

zelFont* zelLibrary::GetOrCreateFont(std::string_view faceName, bool bold, bool italic)
{
    for (const auto& component : components_) {
        if (!component->IsType(GObjFont)) continue;
        auto* font = dynamic_cast<zelFont*>(component.get());
        if (font && font->Matches(faceName, bold, italic)) return font;
    }
    return static_cast<zelFont*>(AddComponent(std::make_unique<zelFont>(faceName, bold, italic), true));
}

void zelLibrary::MakeDefaultName(std::string& name, bool advance)
{
    if (advance) symbolNameCounter = int32_t(uint32_t(symbolNameCounter) + 1);
    // With the counter at 4 both modes give "Symbol 5", but only advancing stores the 5. The sum
    // is made in 64 bits so that it cannot overflow at the largest counter.
    name = "Symbol " + std::to_string(int64_t(symbolNameCounter) + (advance ? 0 : 1));
}

void zelLibrary::ClearCharacterIds()
{
    // The map is emptied but kept, so a live index goes on serving components added later.
    if (byId_) byId_->clear();
    for (auto& component : components_) component->characterId = 0;
    for (zelObj* object : userObjects)
        if (object) object->characterId = 0;
}

void zelLibrary::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(symbolNameCounter).WriteInt32(reserved).WriteInt32(sequenceCounter);
    out.WriteInt32(int32_t(components_.size()));
    for (const auto& component : components_) {
        out.WriteUInt16(uint16_t(component->Type()));
        component->WriteToBinStream(out);
    }
}

std::unique_ptr<zelObj> zelLibrary::MakeObject(uint16_t type, std::string& error) const
{
    // The factories go before the table, which has rows for these two types as well.
    if (type == GObjText && textFactory) return textFactory();
    if (type == GObjLibrarySprite && spriteFactory) return spriteFactory();
    const ObjectClass* row = FindObjectClass(type);
    if (!row) {
        error = "unknown object type " + std::to_string(type);
        return nullptr;
    }
    if (!row->make) {
        error = ObjectTypeName(type) + " (type " + std::to_string(type) + ") has no model class to read it";
        return nullptr;
    }
    return row->make();
}

bool zelLibrary::ReadFromBinStream(iBinStream& in)
{
    int32_t count = 0;
    in.ReadInt32(symbolNameCounter).ReadInt32(reserved).ReadInt32(sequenceCounter).ReadInt32(count);
    if (!in.CheckCount(count, kMinComponentBytes, "library component")) return false;
    for (int32_t i = 0; i < count; ++i) {
        // Taken before the type word is read, so an error names the byte where the component
        // begins.
        const uint64_t at = in.Position();
        uint16_t type = 0;
        in.ReadUInt16(type);
        if (in.Failed()) return false;
        std::string error;
        std::unique_ptr<zelObj> object = MakeObject(type, error);
        const std::string where = "component " + std::to_string(i) + " at byte " + std::to_string(at);
        if (!object) return in.Fail(where + ": " + error);
        if (!object->ReadFromBinStream(in) || in.Failed()) {
            in.Fail(ObjectTypeName(type) + " damaged");
            in.AddContext(where + " (" + ObjectTypeName(type) + ")");
            return false;
        }
        // Numbering follows the object's own read and so replaces any flag word set there. It goes
        // on from the counter just read: at 10, the next object added gets 11.
        zelObj* added = AddComponent(std::move(object), true);
        if (onComponentRead) onComponentRead(0, added);
        if (onAdded) onAdded(added);
    }
    return true;
}

} // namespace kvx
