// Where the rasteriser, its fills and the stroker get their memory: block
// pools whose chunks come from a RasterMemory. A request that cannot be met
// answers null and the step that needed it is dropped; nothing throws.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

namespace kvx {

class RasterMemory {
public:
    virtual ~RasterMemory() = default;
    // Null when the memory is not there.
    virtual void* Allocate(size_t bytes) noexcept = 0;
    virtual void Release(void* block) noexcept = 0;
};

// operator new (nothrow) and delete; shared by every thread.
RasterMemory& DefaultRasterMemory();

// A table of `capacity` entries starting with the first `used` of `table`;
// null when the memory is not there.
template <typename T>
T* Regrown(RasterMemory& memory, const T* table, size_t used, size_t capacity)
{
    auto* grown = static_cast<T*>(memory.Allocate(capacity * sizeof(T)));
    if (grown && used) std::copy(table, table + used, grown);
    return grown;
}

// Blocks of one size, handed out from chunks of `perChunk` blocks. Chunks
// stay until Clear() or the pool goes, so painting allocates only when a
// pool grows.
class BlockPool {
public:
    BlockPool(RasterMemory& memory, size_t blockBytes, size_t perChunk);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Uninitialised storage for one block, aligned for any object; null when
    // no chunk could be had.
    void* Get();
    void Put(void* block);
    // Returns every chunk to the memory; blocks handed out become invalid.
    void Clear();
    size_t ChunkCount() const;

private:
    struct Chunk;
    struct FreeBlock;
    RasterMemory& memory_;
    size_t blockBytes_;
    size_t perChunk_;
    Chunk* chunks_ = nullptr;
    FreeBlock* free_ = nullptr;
};

// A pool of one trivial type.
template <typename T>
class TypedPool {
public:
    TypedPool(RasterMemory& memory, size_t perChunk) : pool_(memory, sizeof(T), perChunk) {}
    // A value-initialised object, or null.
    T* Get()
    {
        void* p = pool_.Get();
        return p ? new (p) T() : nullptr;
    }
    void Put(T* object)
    {
        if (object) pool_.Put(object);
    }
    void Clear() { pool_.Clear(); }
    size_t ChunkCount() const { return pool_.ChunkCount(); }

private:
    BlockPool pool_;
};

} // namespace kvx
