#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string_view>

namespace {

// The class each method is written for: constructors, static initialisers
// and the methods, getters and setters of both trait lists.
std::map<uint32_t, const AS3ClassSource*> MethodOwners(const AS3AbcFile& file)
{
    std::map<uint32_t, const AS3ClassSource*> owners;
    for (const AS3ClassSource& owner : file.GetClassSources()) {
        owners.emplace(owner.instanceInit, &owner);
        owners.emplace(owner.classInit, &owner);
        for (const auto* traits : {&owner.instanceTraits, &owner.staticTraits})
            for (const AS3TraitInfo& trait : *traits)
                if (trait.Kind() >= AS3TraitInfo::Method && trait.Kind() <= AS3TraitInfo::Setter)
                    owners.emplace(trait.methodIndex, &owner);
    }
    return owners;
}

// Calls, argument lists, indexes and literals close what they open. Texts
// with a "/" are left out: a regular expression need not balance.
bool BracketsBalance(std::string_view text)
{
    if (text.find('/') != std::string_view::npos) return true;
    std::string open;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '(' || c == '[' || c == '{') {
            open += c;
        } else if (c == ')' || c == ']' || c == '}') {
            const char expected = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (open.empty() || open.back() != expected) return false;
            open.pop_back();
        }
    }
    return open.empty() && !inString;
}

// Every method body of the real movies decodes instruction by instruction to
// its last byte (the opcode table's operand layouts match what compilers
// write), as written for its class, into statements whose brackets balance.
TEST(As3DecompileCorpus, EveryMethodBodyDecodesToItsEnd)
{
    size_t bodies = 0, statements = 0;
    for (const auto& path : test::CorpusMovies()) {
        const test::MovieAbcBlocks movie = test::ReadMovieAbcBlocks(path.string());
        for (const test::MovieAbcBlock& block : movie.blocks) {
            AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
            file.Parse(false);
            const std::map<uint32_t, const AS3ClassSource*> owners = MethodOwners(file);
            for (const AS3MethodBody& body : file.GetMethodBodies()) {
                const AS3MethodInfo* method = file.GetMethodInfo(body.method);
                const auto owner = owners.find(body.method);
                CAS3Decompiler decompiler(&file, nullptr, body.code);
                decompiler.GetContext().InitMethod(owner == owners.end() ? nullptr : owner->second, method, "f");
                EXPECT_TRUE(decompiler.Decompile());
                const std::string where =
                    path.filename().string() + " block at " + std::to_string(block.offset) + ", body of method " +
                    std::to_string(body.method);
                EXPECT_FALSE(decompiler.EndedInsideInstruction()) << where;
                for (const auto& statement : decompiler.GetStatements())
                    EXPECT_TRUE(BracketsBalance(statement->text)) << where << ": " << statement->text;
                statements += decompiler.GetStatements().size();
                ++bodies;
            }
        }
    }
    std::cout << bodies << " method bodies, " << statements << " statements\n";
    EXPECT_GT(bodies, 10000u);
}

} // namespace
