/*
 * Reads a language file into a map from normalised English text to translation, and looks texts up
 * in it. A constructor passes the bytes to ReadLines, which splits them into lines for AddLine to
 * store. Translate normalises its argument the same way before calling Find, so the two sides must
 * drop and fold the same characters or lookups miss. After construction the table does not change.
 */
#include "appcore/lang_string_table.h"

#include "util/utf16le.h"

#include <fstream>

namespace kvx {

namespace {

char16_t FoldAsciiLetter(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

std::u16string Fold(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out) c = FoldAsciiLetter(c);
    return out;
}

void RemoveAll(std::u16string& text, std::u16string_view characters)
{
    std::erase_if(text, [&](char16_t c) { return characters.find(c) != std::u16string_view::npos; });
}

// "\\" "\n" "\r" "\t"; any other escaped character stands for itself, and a
// backslash at the very end is dropped.
std::u16string DecodeEscapes(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    // The index steps over the escaped character too, so two backslashes followed by "n" give a
    // backslash and an "n", not a line break.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i >= text.size()) break;
        switch (text[i]) {
        case u'n': out.push_back(u'\n'); break;
        case u'r': out.push_back(u'\r'); break;
        case u't': out.push_back(u'\t'); break;
        default: out.push_back(text[i]); break;
        }
    }
    return out;
}

} // namespace

CStringTable::CStringTable(const std::string& path, std::u16string languageName)
    : languageName_(std::move(languageName))
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
    // The early returns leave loaded_ false, which is how callers learn of a failure. An empty
    // file is read successfully and gives a loaded table without entries.
    if (!in || size > kMaxFileBytes) return;
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return;
    ReadLines(bytes);
    loaded_ = true;
}

CStringTable::CStringTable(std::string_view fileBytes)
{
    ReadLines(fileBytes);
    loaded_ = true;
}

void CStringTable::ReadLines(std::string_view bytes)
{
    // An odd last byte is no character.
    const std::u16string text =
        kvx::Utf16LeUnits({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    // A view into `text`, as are the lines cut from it; AddLine has to copy what it keeps.
    std::u16string_view rest = text;
    if (rest.starts_with(u'\uFEFF')) rest.remove_prefix(1);  // the mark would spoil the first key
    while (!rest.empty()) {
        const size_t lf = rest.find(u'\n');
        AddLine(rest.substr(0, lf));  // a CR before the LF stays in the line
        rest.remove_prefix(lf == std::u16string_view::npos ? rest.size() : lf + 1);
    }
}

void CStringTable::AddLine(std::u16string_view line)
{
    const size_t separator = line.find(u"\"=\"");
    if (separator == std::u16string_view::npos) return;

    // The line "&Save As"="Enregistrer sous" has its separator at index 9; the key loses the
    // opening quote, "&" and the blank and is stored as "saveas".
    std::u16string key(line.substr(0, separator));
    if (!key.empty()) key.erase(0, 1);  // the opening quote
    RemoveAll(key, u"& ");
    key = DecodeEscapes(key);
    // Line breaks and tabs are written as escapes in the file, so they can only be removed after
    // decoding.
    RemoveAll(key, u"\n\r\t");

    std::u16string_view value = line.substr(separator + 3);
    // Cutting at the last quote drops the closing quote and a CR behind it, while quotes inside
    // the translation survive.
    if (const size_t quote = value.rfind(u'"'); quote != std::u16string_view::npos) value = value.substr(0, quote);
    std::u16string translation = DecodeEscapes(value);
    // Find returns an empty text for a missing key, so empty translations are not stored and
    // Translate falls back to English for them.
    if (translation.empty()) return;
    entries_[Fold(key)] = std::move(translation);
}

std::u16string CStringTable::Find(std::u16string_view key) const
{
    const auto it = entries_.find(Fold(key));
    return it == entries_.end() ? std::u16string() : it->second;
}

std::u16string CStringTable::Translate(std::u16string_view english) const
{
    std::u16string key(english);
    RemoveAll(key, u"& \n\r\t");
    std::u16string found = Find(key);
    return found.empty() ? std::u16string(english) : found;
}

} // namespace kvx
