#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

#include <charconv>
#include <unordered_set>

namespace kvx {

CSWFTag::CSWFTag(uint16_t id, uint16_t code, uint16_t sequence, uint32_t recordOffset, uint32_t recordLength)
    : kvx::RecordSpan{recordOffset, recordLength, code}, characterId(id), sequence(sequence)
{
}

CSWFTag::~CSWFTag() = default;

void CSWFTag::AddProperty(std::string name, std::string value)
{
    properties_.push_back({std::move(name), std::move(value)});
}

void CSWFTag::AddProperty(std::string name, float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    AddProperty(std::move(name), std::string(text, result.ptr));
}

void CSWFTag::SetProperty(std::string_view name, std::string value)
{
    for (Property& property : properties_) {
        if (property.name == name) {
            property.value = std::move(value);
            return;
        }
    }
    AddProperty(std::string(name), std::move(value));
}

std::string CSWFTag::GetPropertyText(std::string_view name) const
{
    for (const Property& property : properties_)
        if (property.name == name) return property.value;
    return {};
}

void CSWFTag::AddChild(CSWFTag* record)
{
    if (record->characterId != 0) idMap_.emplace(record->characterId, record);
    children_.push_back(record);
}

// Depth-first in child order, as a recursive search would go, but on an
// explicit stack: chains of records can be as long as the movie is large.
template <typename Match>
CSWFTag* CSWFTag::Search(Match matches, bool recursive, bool useMap, uint16_t id)
{
    if (matches(*this)) return this;
    auto mapped = [&](const CSWFTag& record) -> CSWFTag* {
        if (!useMap) return nullptr;
        const auto it = record.idMap_.find(id);
        return it == record.idMap_.end() ? nullptr : it->second;
    };
    if (CSWFTag* hit = mapped(*this)) return hit;
    // The walk of every record asks its own children alone: no stack to keep.
    if (!recursive) {
        for (CSWFTag* child : children_)
            if (matches(*child)) return child;
        return nullptr;
    }
    struct Level {
        CSWFTag* record;
        size_t next;
    };
    std::vector<Level> stack{{this, 0}};
    std::unordered_set<const CSWFTag*> visited{this};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.record->children_.size()) {
            stack.pop_back();
            continue;
        }
        CSWFTag* child = level.record->children_[level.next++];
        if (matches(*child)) return child;
        if (!visited.insert(child).second) continue;
        if (CSWFTag* hit = mapped(*child)) return hit;
        stack.push_back({child, 0});
    }
    return nullptr;
}

CSWFTag* CSWFTag::FindById(uint16_t id, bool recursive)
{
    return Search([id](const CSWFTag& r) { return r.characterId == id; }, recursive, true, id);
}

CSWFTag* CSWFTag::FindByIdAndCode(uint16_t id, uint16_t code, bool recursive)
{
    return Search([id, code](const CSWFTag& r) { return r.characterId == id && r.tagCode == code; }, recursive, false, id);
}

void CSWFTag::CollectDependencies(std::vector<CSWFTag*>& list) const
{
    std::unordered_set<const CSWFTag*> seen(list.begin(), list.end());
    seen.insert(this);
    struct Level {
        const CSWFTag* record;
        CSWFTag* child;  // the record as its parent lists it; null for this one
        size_t next;
    };
    std::vector<Level> stack{{this, nullptr, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next < level.record->children_.size()) {
            CSWFTag* child = level.record->children_[level.next++];
            if (seen.insert(child).second) stack.push_back({child, child, 0});
            continue;
        }
        CSWFTag* done = level.child;
        stack.pop_back();
        if (done) list.push_back(done);
    }
}

std::string CSWFTag::FormatLabel(bool withBlank, bool withName) const
{
    std::string label(GetTypeName());
    if (withBlank) label += ' ';
    switch (tagCode) {
    case TagCode::ShowFrame: label += std::to_string(sequence + 1); break;
    case TagCode::SoundStreamHead:
    case TagCode::SoundStreamHead2:
    case TagCode::ExportAssets:
    case TagCode::ImportAssets:
    case TagCode::ImportAssets2: label += std::to_string(sequence); break;
    default: label += std::to_string(characterId); break;
    }
    if (withName && !name.empty()) label += " (" + name + ")";
    return label;
}

std::string CSWFTag::GetChildLabels() const
{
    std::string labels;
    for (const auto& [id, record] : idMap_) {
        if (record->tagCode == TagCode::DefineFontInfo || record->tagCode == TagCode::DefineButtonSound) continue;
        if (!labels.empty()) labels += ", ";
        labels += record->FormatLabel(false, false);
    }
    return labels;
}

CSWFTag* CSWFTag::FindStreamSoundHead() const
{
    for (CSWFTag* child : children_)
        if (child->tagCode == TagCode::SoundStreamHead || child->tagCode == TagCode::SoundStreamHead2) return child;
    return nullptr;
}

CSWFTag* CSWFTag::FindVideoStream(uint16_t id) const
{
    for (CSWFTag* child : children_)
        if (child->tagCode == TagCode::DefineVideoStream && child->characterId == id) return child;
    return nullptr;
}

} // namespace kvx
