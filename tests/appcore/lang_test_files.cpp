/*
 * Builds language file bytes and writes them below a data folder, making the Languages folder
 * first.
 */
#include "lang_test_files.h"

#include <fstream>

namespace kvx {

namespace test {

std::string Utf16Le(std::u16string_view text, bool bom)
{
    std::string bytes;
    if (bom) bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte first: U+042E becomes 2E 04. Surrogate pairs pass through as two units.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

void WriteLanguageFile(const std::filesystem::path& data, const std::string& name, std::string_view bytes)
{
    std::filesystem::create_directories(data / "Languages");
    std::ofstream(data / "Languages" / name, std::ios::binary) << bytes;
}

} // namespace test

} // namespace kvx
