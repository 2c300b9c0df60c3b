// The stream form of an edge list, in which layers keep their motion guides.
#include "model/geometry/edge_list.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

namespace {

// Three int32 values per node, four bytes each: 10 nodes take 120 bytes after the count.
constexpr uint64_t kNodeBytes = 12;

} // namespace

void CEdgeList::WriteToBinStream(const CEdgeList& list, oBinStream& out)
{
    out.WriteInt32(list.Count());
    for (const EdgeNode& node : list.nodes_) out.WriteInt32(node.kind).WriteInt32(node.x).WriteInt32(node.y);
}

std::unique_ptr<CEdgeList> CEdgeList::ReadFromBinStream(iBinStream& in)
{
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, kNodeBytes, "edge list node")) return nullptr;
    auto list = std::make_unique<CEdgeList>();
    for (int32_t i = 0; i < count; ++i) {
        EdgeNode node;
        // The kind comes first, unlike in EdgeNode's own member order; this must match
        // WriteToBinStream.
        in.ReadInt32(node.kind).ReadInt32(node.x).ReadInt32(node.y);
        list->nodes_.push_back(node);
    }
    // The loop does not check its reads, so a failed stream is noticed only here and the list
    // built so far is freed.
    if (in.Failed()) return nullptr;
    return list;
}

} // namespace kvx
