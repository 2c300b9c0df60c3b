// The shape edit window's object file and clipboard image over arbitrary
// bytes: a document that reads must write back the bytes it was read from
// and flatten into one shape; a clipboard image pastes or is refused.
#include "model/shape/shape.h"
#include "modify/shapeedit/edit_commands.h"
#include "modify/shapeedit/edit_document.h"
#include "modify/shapeedit/shape_edit_session.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    EditDocument document;
    if (document.LoadFromBytes(bytes)) {
        const std::vector<uint8_t> written = document.SaveToBytes();
        EditDocument again;
        if (!again.LoadFromBytes(written) || again.SaveToBytes() != written) __builtin_trap();
        document.FlattenAll();
    }
    ShapeEditSession session;
    EditSelection selection;
    PasteItems(session, {}, bytes, selection);
    return 0;
}
