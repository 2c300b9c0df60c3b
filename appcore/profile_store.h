// The user's settings file, in place of the registry profile of the Windows
// program: one file per profile name, read at start and saved with a merge so
// that a second running instance or a crash loses nothing.
#pragma once

#include "appcore/profile_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// Used from the user-interface thread only.
class ProfileStore {
public:
    // A store that lives in memory only; Save does nothing and succeeds.
    ProfileStore() = default;
    // Reads the file when it exists; a missing or damaged file gives defaults.
    explicit ProfileStore(std::string path);

    const std::string& Path() const { return path_; }

    // Reads give the default when the value is missing or has another type.
    int32_t GetInt(std::string_view section, std::string_view name, int32_t fallback) const;
    std::string GetString(std::string_view section, std::string_view name, std::string_view fallback = {}) const;
    std::optional<std::vector<uint8_t>> GetBinary(std::string_view section, std::string_view name) const;
    bool HasValue(std::string_view section, std::string_view name) const;
    bool HasSection(std::string_view section) const;

    // Writes refuse section names with control characters (false).
    bool SetInt(std::string_view section, std::string_view name, int32_t value);
    bool SetString(std::string_view section, std::string_view name, std::string_view value);
    bool SetBinary(std::string_view section, std::string_view name, std::vector<uint8_t> value);
    // The deletes answer whether something was there.
    bool DeleteValue(std::string_view section, std::string_view name);
    // Removes the section with every section below it ("Export FLA" takes
    // "Export FLA\History" along, not "Export FLEX").
    bool DeleteSection(std::string_view section);

    // Under an exclusive lock on "<file>.lock": reads the file again, applies
    // the changes made through this store since the last save, and replaces
    // the file atomically (mode 0600, folder made 0700). After a failed save
    // the file is as before and the changes stay pending. Without changes
    // nothing is written.
    bool Save();

    // Files larger than this read as empty; no real profile comes near it.
    static constexpr uint64_t kMaxFileBytes = 64u << 20;

private:
    struct Change {
        enum class Kind { Set, DeleteValue, DeleteSection } kind;
        std::string section;
        std::string name;
        ProfileValue value;
    };

    bool Record(Change change);
    // True when the data changed.
    static bool Apply(ProfileData& data, const Change& change);

    std::string path_;
    ProfileData data_;
    std::vector<Change> pending_;
};

} // namespace kvx
