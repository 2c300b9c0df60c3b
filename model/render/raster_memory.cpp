/*
 * Hands out equal blocks cut from larger chunks, with two lists threaded through the memory
 * itself: chunks_ through a header in each chunk, free_ through the unused blocks. Get pops free_
 * and asks memory_ for a chunk only when that list is empty. The RasterMemory must outlive the
 * pool, whose destructor releases the chunks.
 */
#include "model/render/raster_memory.h"

#include <algorithm>
#include <new>

namespace kvx {

namespace {

class NewDeleteMemory final : public RasterMemory {
public:
    void* Allocate(size_t bytes) noexcept override { return ::operator new(bytes, std::nothrow); }
    void Release(void* block) noexcept override { ::operator delete(block); }
};

constexpr size_t kAlign = alignof(std::max_align_t);

size_t RoundUp(size_t bytes)
{
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

} // namespace

struct BlockPool::Chunk {
    Chunk* next;
};

struct BlockPool::FreeBlock {
    FreeBlock* next;
};

RasterMemory& DefaultRasterMemory()
{
    static NewDeleteMemory memory;
    return memory;
}

// A free block holds its link in its own bytes, so it must have room for one; a chunk of no blocks
// would leave Get popping an empty list.
BlockPool::BlockPool(RasterMemory& memory, size_t blockBytes, size_t perChunk)
    : memory_(memory), blockBytes_(RoundUp(std::max(blockBytes, sizeof(FreeBlock)))), perChunk_(std::max<size_t>(perChunk, 1))
{
}

BlockPool::~BlockPool()
{
    Clear();
}

void* BlockPool::Get()
{
    if (!free_) {
        const size_t header = RoundUp(sizeof(Chunk));
        auto* raw = static_cast<unsigned char*>(memory_.Allocate(header + blockBytes_ * perChunk_));
        if (!raw) return nullptr;
        chunks_ = new (raw) Chunk{chunks_};
        // Linked from the last block down, so a new chunk is handed out in ascending address
        // order.
        for (size_t i = perChunk_; i-- > 0;) free_ = new (raw + header + i * blockBytes_) FreeBlock{free_};
    }
    FreeBlock* block = free_;
    free_ = block->next;
    return block;
}

void BlockPool::Put(void* block)
{
    free_ = new (block) FreeBlock{free_};
}

void BlockPool::Clear()
{
    while (chunks_) {
        // Read before the release, as the link lies inside the chunk.
        Chunk* next = chunks_->next;
        memory_.Release(chunks_);
        chunks_ = next;
    }
    free_ = nullptr;
}

size_t BlockPool::ChunkCount() const
{
    size_t n = 0;
    for (const Chunk* c = chunks_; c; c = c->next) ++n;
    return n;
}

} // namespace kvx
