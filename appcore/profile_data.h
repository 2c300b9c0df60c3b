// The settings of one profile: sections named like registry keys ("Options\General"),
// each holding named values that are integers, texts or bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvx {

// Texts are UTF-8.
using ProfileValue = std::variant<int32_t, std::string, std::vector<uint8_t>>;

// Section and value names compare like registry names: the letters A to Z
// ignore case, the first spelling written is kept. A section path is split at
// "\" with empty parts dropped, so "Options\\General\" is "Options\General".
class ProfileData {
public:
    struct Entry {
        std::string name;
        ProfileValue value;
    };
    struct Section {
        std::string name;
        std::map<std::string, Entry> values;  // keyed by the folded name
    };

    static std::string NormalizeSection(std::string_view section);
    // The key the maps use: the normalised name with A-Z folded to lower case.
    static std::string Fold(std::string_view name);

    const ProfileValue* Find(std::string_view section, std::string_view name) const;
    void Set(std::string_view section, std::string_view name, ProfileValue value);
    bool EraseValue(std::string_view section, std::string_view name);
    // Removes the section and every section below it.
    bool EraseSection(std::string_view section);
    bool HasSection(std::string_view section) const;

    // Sections in order of their folded paths; the unnamed one comes first.
    const std::map<std::string, Section>& Sections() const { return sections_; }

private:
    std::map<std::string, Section> sections_;
};

} // namespace kvx
