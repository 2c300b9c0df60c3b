// A language file: any bytes must load and translate without harm.
#include "appcore/lang_string_table.h"

#include <cstring>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CStringTable table(std::string_view(reinterpret_cast<const char*>(data), size));
    table.Translate(u"Save &As...");
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    table.Translate(text);
    return 0;
}
