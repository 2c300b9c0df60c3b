#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Every method body of the real movies decodes instruction by instruction to
// its last byte: the opcode table's operand layouts match what compilers write.
TEST(As3DecompileCorpus, EveryMethodBodyDecodesToItsEnd)
{
    size_t bodies = 0, statements = 0;
    for (const auto& path : test::CorpusMovies()) {
        const test::MovieAbcBlocks movie = test::ReadMovieAbcBlocks(path.string());
        for (const test::MovieAbcBlock& block : movie.blocks) {
            AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
            file.Parse(false);
            for (const AS3MethodBody& body : file.GetMethodBodies()) {
                const AS3MethodInfo* method = file.GetMethodInfo(body.method);
                CAS3Decompiler decompiler(&file, nullptr, body.code);
                decompiler.GetContext().InitMethod(nullptr, method, "f");
                EXPECT_TRUE(decompiler.Decompile());
                EXPECT_FALSE(decompiler.EndedInsideInstruction())
                    << path.filename().string() << " block at " << block.offset << ", body of method " << body.method;
                statements += decompiler.GetStatements().size();
                ++bodies;
            }
        }
    }
    std::cout << bodies << " method bodies, " << statements << " statements\n";
    EXPECT_GT(bodies, 10000u);
}

} // namespace
