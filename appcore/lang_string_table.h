// The translation table of one language, read from its language file: UTF-16LE
// lines "English text"="translation", keyed by the English text without "&",
// blanks and line breaks, the letters A to Z ignoring case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kvx {

class CStringTable {
public:
    // Reads the file; IsLoaded() tells whether that worked.
    CStringTable(const std::string& path, std::u16string languageName);
    // A table from the file's bytes.
    explicit CStringTable(std::string_view fileBytes);

    bool IsLoaded() const { return loaded_; }
    const std::u16string& LanguageName() const { return languageName_; }
    size_t Size() const { return entries_.size(); }

    // The value of a normalised key, or an empty text.
    std::u16string Find(std::u16string_view key) const;
    // The translation, or the English text itself (with its "&" and line
    // breaks) when there is none.
    std::u16string Translate(std::u16string_view english) const;

    // Files larger than this are not language files.
    static constexpr uint64_t kMaxFileBytes = 32u << 20;

private:
    void ReadLines(std::string_view bytes);
    void AddLine(std::u16string_view line);

    std::u16string languageName_;
    // Keyed by the normalised key with A-Z folded; a later file line replaces
    // an earlier one.
    std::unordered_map<std::u16string, std::u16string> entries_;
    bool loaded_ = false;
};

} // namespace kvx
