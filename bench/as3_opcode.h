// ActionScript 3 opcodes by mnemonic, taken from the decompiler's one opcode
// table so that the benchmarks' generated bodies never spell a code again.
#pragma once

#include "as3/opcode_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kvx {

namespace bench {

// The opcode the table names `mnemonic` ("iflt", "getlocal <1>"); a name it
// lacks stops the benchmark.
inline uint8_t As3Opcode(std::string_view mnemonic)
{
    for (size_t code = 0; code < As3OpcodeTable.size(); ++code)
        if (As3OpcodeTable[code].mnemonic == mnemonic) return uint8_t(code);
    std::fprintf(stderr, "no ActionScript 3 opcode is named \"%.*s\"\n", int(mnemonic.size()), mnemonic.data());
    std::abort();
}

} // namespace bench

} // namespace kvx
