#include "abc_hostile_blocks.h"

#include "abc_asm.h"

namespace kvx {

namespace test {

namespace {

constexpr uint32_t kHuge = 0x3FFFFFFF;

// Version and the given number of empty tables.
AbcBytes EmptyTables(int tables)
{
    AbcBytes b;
    b.U16(16).U16(46);
    for (int i = 0; i < tables; ++i) b.U30(0);
    return b;
}

// Eleven empty tables (pool, methods, metadata, classes, scripts), then one
// body whose fields are given up to the one under test.
AbcBytes OneBody()
{
    AbcBytes b = EmptyTables(11);
    b.U30(1).U30(0).U30(1).U30(1).U30(0).U30(1);  // count; method, stack, locals, scope depths
    return b;
}

} // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> HugeCountAbcBlocks()
{
    return {
        {"ints", EmptyTables(0).U30(kHuge).U8(1).U8(2).bytes()},
        {"multinames", EmptyTables(6).U30(kHuge).bytes()},
        {"methods", EmptyTables(7).U30(kHuge).bytes()},
        {"exceptions", OneBody().U30(0).U30(kHuge).bytes()},
        {"code length", OneBody().U30(kHuge).U8(0x47).bytes()},
    };
}

} // namespace test

} // namespace kvx
