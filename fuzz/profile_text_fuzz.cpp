// The settings file: any bytes must load, and what loaded must write and read
// back the same.
#include "appcore/profile_text.h"

#include <cstdlib>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kvx::ProfileData first = kvx::ParseProfileText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = kvx::FormatProfileText(first);
    if (kvx::FormatProfileText(kvx::ParseProfileText(text)) != text) std::abort();
    return 0;
}
