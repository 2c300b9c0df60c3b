/*
 * Keeps named values in two levels of maps, sections outside and values inside. Lookups, writes
 * and erasures first bring their names to the same folded key, while the spelling to show is
 * stored beside the value. A section exists only as long as it holds a value.
 */
#include "appcore/profile_data.h"

namespace kvx {

std::string ProfileData::NormalizeSection(std::string_view section)
{
    std::string out;
    size_t start = 0;
    // The bound includes size() so that an empty rest is also passed; `start` then becomes size()
    // + 1 and ends the loop.
    while (start <= section.size()) {
        size_t end = section.find('\\', start);
        if (end == std::string_view::npos) end = section.size();
        if (end > start) {
            if (!out.empty()) out.push_back('\\');
            out.append(section.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

std::string ProfileData::Fold(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The pointer refers to the stored value itself, so it must not be used after that value is
// erased.
const ProfileValue* ProfileData::Find(std::string_view section, std::string_view name) const
{
    const auto s = sections_.find(Fold(NormalizeSection(section)));
    if (s == sections_.end()) return nullptr;
    const auto v = s->second.values.find(Fold(name));
    return v == s->second.values.end() ? nullptr : &v->second.value;
}

void ProfileData::Set(std::string_view section, std::string_view name, ProfileValue value)
{
    const std::string path = NormalizeSection(section);
    Section& s = sections_[Fold(path)];
    // No values means that the section was just created, because EraseValue drops a section it
    // empties. A later write in another spelling therefore keeps the first name.
    if (s.values.empty()) s.name = path;
    Entry& e = s.values[Fold(name)];
    if (e.name.empty()) e.name = std::string(name);
    e.value = std::move(value);
}

bool ProfileData::EraseValue(std::string_view section, std::string_view name)
{
    const auto s = sections_.find(Fold(NormalizeSection(section)));
    if (s == sections_.end() || s->second.values.erase(Fold(name)) == 0) return false;
    // HasSection only looks for the key, so an empty section left here would still be reported.
    if (s->second.values.empty()) sections_.erase(s);
    return true;
}

bool ProfileData::EraseSection(std::string_view section)
{
    const std::string key = Fold(NormalizeSection(section));
    if (key.empty()) return false;  // never the whole profile
    bool erased = false;
    // Every path that starts with the key sorts in one run; only the key
    // itself and the paths that go on with "\" are its sections.
    for (auto it = sections_.lower_bound(key); it != sections_.end() && it->first.starts_with(key);) {
        const std::string& k = it->first;
        if (k.size() == key.size() || k[key.size()] == '\\') {
            it = sections_.erase(it);
            erased = true;
        } else {
            // "options2" sorts between "options" and "options\general", so the walk must step over
            // it and not stop.
            ++it;
        }
    }
    return erased;
}

bool ProfileData::HasSection(std::string_view section) const
{
    return sections_.count(Fold(NormalizeSection(section))) != 0;
}

} // namespace kvx
