// The shape edit window's object file and clipboard image over arbitrary
// bytes: a document that reads must write back the bytes it was read from
// and flatten into one shape, and its shapes must come apart into edges and
// back (the same edges again) and take the path tools; a clipboard image
// pastes or is refused.
#include "model/shape/shape.h"
#include "modify/shapeedit/edit_commands.h"
#include "modify/shapeedit/edit_document.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "modify/shapeedit/shape_paths.h"

#include <cstdlib>

#include <cstddef>
#include <cstdint>
#include <span>

namespace kvx {

namespace {

bool Moderate(const std::vector<PathEdge>& edges)
{
    constexpr int32_t kReach = 1 << 29;
    for (const PathEdge& edge : edges)
        for (TwipPoint2 p : {edge.from, edge.control, edge.to})
            if (std::abs(int64_t(p.x)) > kReach || std::abs(int64_t(p.y)) > kReach) return false;
    return true;
}

bool SameEdges(const std::vector<PathEdge>& a, const std::vector<PathEdge>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const PathEdge &x = a[i], &y = b[i];
        if (x.from.x != y.from.x || x.from.y != y.from.y || x.to.x != y.to.x || x.to.y != y.to.y ||
            x.curved != y.curved || (x.curved && (x.control.x != y.control.x || x.control.y != y.control.y)) ||
            x.fill0 != y.fill0 || x.fill1 != y.fill1 || x.line != y.line)
            return false;
    }
    return true;
}

// The path tools on the shape, aimed at its first anchors.
void EditPaths(const zelShape& shape)
{
    std::vector<PathEdge> edges = ShapeEdges(shape);
    if (Moderate(edges) && !SameEdges(ShapeEdges(*ShapeFromEdges(shape, edges)), edges)) __builtin_trap();
    if (edges.empty()) return;
    const TwipPoint2 first = edges.front().from, second = edges.front().to;
    std::vector<PathEdge> work = edges;
    InsertAnchor(work, {int32_t((int64_t(first.x) + second.x) / 2), int32_t((int64_t(first.y) + second.y) / 2)}, 40);
    RemoveAnchor(work, second, 40);
    MoveAnchor(work, first, {0, 0}, 40);
    EraseEdges(work, {{first, second}, 200});
    ShapeFromEdges(shape, work);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    EditDocument document;
    if (document.LoadFromBytes(bytes)) {
        const std::vector<uint8_t> written = document.SaveToBytes();
        EditDocument again;
        if (!again.LoadFromBytes(written) || again.SaveToBytes() != written) __builtin_trap();
        if (const auto flat = document.FlattenAll()) EditPaths(*flat);
    }
    ShapeEditSession session;
    EditSelection selection;
    PasteItems(session, {}, bytes, selection);
    return 0;
}
