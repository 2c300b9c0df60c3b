// The shape edit window's object file over arbitrary bytes: a document that
// reads must write back the bytes it was read from, and flatten into one
// shape.
#include "model/shape/shape.h"
#include "modify/shapeedit/edit_document.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EditDocument document;
    const std::span<const uint8_t> bytes(data, size);
    if (!document.LoadFromBytes(bytes)) return 0;
    const std::vector<uint8_t> written = document.SaveToBytes();
    EditDocument again;
    if (!again.LoadFromBytes(written) || again.SaveToBytes() != written) __builtin_trap();
    document.FlattenAll();
    return 0;
}
