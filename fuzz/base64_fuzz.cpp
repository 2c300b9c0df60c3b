// Base64Decode over outside text (data URIs of SVG files given as
// replacements): the buffer is exactly the input, so any read past the
// length shows. Decoding what the encoder wrote gives the bytes back.
#include "util/base64.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> text(data, data + size);
    size_t length = 0;
    const std::string bytes = kvx::Base64Decode(text.data(), text.size(), length);
    if (length != bytes.size()) std::abort();
    const std::string encoded = kvx::Base64Encode(data, size);
    size_t back = 0;
    const std::string decoded = kvx::Base64Decode(encoded.data(), encoded.size(), back);
    if (decoded.size() != size || (size && decoded.compare(0, size, reinterpret_cast<const char*>(data), size) != 0))
        std::abort();
    return 0;
}
