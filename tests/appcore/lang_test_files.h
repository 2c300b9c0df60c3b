// Language files and catalogues for the tests, written into a scratch data folder.
#pragma once

#include "support/fixtures.h"

#include <string>
#include <string_view>

namespace kvx {

namespace test {

// The text as UTF-16LE bytes, after a byte-order mark when bom.
std::string Utf16Le(std::u16string_view text, bool bom = false);

// Writes <data>/Languages/<name>.
void WriteLanguageFile(const std::filesystem::path& data, const std::string& name, std::string_view bytes);

} // namespace test

} // namespace kvx
