// One resource record of a parsed movie. It keeps where its record lies in
// the movie buffer instead of a copy of the bytes, plus the texts shown on
// the information page and the links to the records it depends on.
#pragma once

#include "swf/parse/record_span.h"
#include "swf/records/swf_values.h"
#include "swf/parse/tag_table.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFTag : public kvx::RecordSpan {
public:
    struct Property {
        std::string name;
        std::string value;
    };

    CSWFTag(uint16_t id, uint16_t code, uint16_t sequence, uint32_t recordOffset, uint32_t recordLength);
    virtual ~CSWFTag();
    CSWFTag(const CSWFTag&) = delete;
    CSWFTag& operator=(const CSWFTag&) = delete;

    uint16_t characterId;
    // Number among the records of its type; frame number for frames; the
    // last exported id for ExportAssets.
    uint16_t sequence;
    std::string name;
    kvx::TwipsRect bounds;
    bool hasScalingGrid = false;
    kvx::TwipsRect scalingGrid;
    // Ids the record's body refers to.
    std::set<uint16_t> referencedIds;
    // Timelines placing this character (-1 for the main timeline) and ids of
    // the records that use it.
    std::set<int32_t> placingTimelines;
    // Stands for a font that a text names but no record defines; its span
    // is the text's, so exports pass it over.
    bool isPlaceholder = false;

    // Names may repeat; every entry is kept in insertion order.
    void AddProperty(std::string name, std::string value);
    void AddProperty(std::string name, const char* value) { AddProperty(std::move(name), std::string(value)); }
    template <std::integral T>
    void AddProperty(std::string name, T value)
    {
        AddProperty(std::move(name), std::to_string(value));
    }
    // Six significant digits, as streams print them, whatever the locale.
    void AddProperty(std::string name, float value);
    // Replaces the value of the first property of that name, or appends.
    void SetProperty(std::string_view name, std::string value);
    // The value of the first property of that name; empty when none.
    std::string GetPropertyText(std::string_view name) const;
    const std::vector<Property>& Properties() const { return properties_; }

    // Appends to the children; the id map keeps the first record per id.
    void AddChild(CSWFTag* record);
    const std::vector<CSWFTag*>& Children() const { return children_; }
    const std::map<uint16_t, CSWFTag*>& IdMap() const { return idMap_; }

    // Searches children (and their children when recursive); a record met
    // twice is searched once, so linked records in a cycle end the search.
    CSWFTag* FindById(uint16_t id, bool recursive);
    CSWFTag* FindByIdAndCode(uint16_t id, uint16_t code, bool recursive);
    // Appends every record this one depends on, each once and after the
    // records it depends on itself.
    void CollectDependencies(std::vector<CSWFTag*>& list) const;

    ResourceCategory GetCategory() const { return GetResourceCategory(tagCode); }
    std::string_view GetTagName() const { return GetTagNameByCode(tagCode); }
    std::string_view GetTypeName() const { return GetResourceTypeName(tagCode); }
    // "shape 3", "frame 3" for frame number 2, "sprite 7 (name)".
    std::string FormatLabel(bool withBlank, bool withName) const;
    // Labels of the id map's records in id order, "shape3, image4".
    std::string GetChildLabels() const;
    CSWFTag* FindStreamSoundHead() const;
    CSWFTag* FindVideoStream(uint16_t id) const;

private:
    template <typename Match>
    CSWFTag* Search(Match matches, bool recursive, bool useMap, uint16_t id);

    std::vector<Property> properties_;
    std::vector<CSWFTag*> children_;  // not owned
    std::map<uint16_t, CSWFTag*> idMap_;
};

} // namespace kvx
