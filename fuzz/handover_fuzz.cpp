// A hand-over frame as another program sends it: the body length, then the
// body. What the running program accepts is an absolute, standard UTF-8
// path of bounded length without control characters, which encodes to the
// same frame again.
#include "appcore/handover_protocol.h"

#include <cstdlib>
#include <cstring>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    unsigned char head[4];
    std::memcpy(head, data, 4);
    const uint32_t length = kvx::HandoverBodyLength(head);
    // The server cuts off longer bodies, and shorter input is a peer that stopped.
    if (length > kvx::kMaxHandoverBody || length > size - 4) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + 4, length);
    const kvx::DecodedHandover decoded = kvx::DecodeHandoverBody(body);
    if (decoded.check != kvx::HandoverCheck::Accepted) return 0;
    const std::string& path = decoded.request.path;
    if (decoded.request.kind == kvx::HandoverKind::Raise) {
        if (!path.empty()) std::abort();
        return 0;
    }
    if (path.empty() || path.size() > kvx::kMaxHandoverPath || path[0] != '/') std::abort();
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    const std::string again = kvx::EncodeHandoverFrame(decoded.request.kind, path);
    if (again.substr(4) != body) std::abort();
    return 0;
}
