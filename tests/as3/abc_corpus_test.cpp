#include "as3/abc_file.h"
#include "corpus_abc_blocks.h"

#include <gtest/gtest.h>

#include <iostream>

namespace kvx {

namespace {

// Every ABC block of the real movies reads whole, to its last byte.
TEST(AbcCorpus, EveryBlockReadsToItsExactEnd)
{
    const test::CorpusMovieAbcBlocks& movies = test::CorpusAbcBlocks();
    ASSERT_FALSE(movies.empty());
    size_t blocks = 0;
    for (const auto& [path, movie] : movies) {
        if (!movie.parsed) continue;  // the parser's own corpus test checks which movies it reads
        bool flex = false;
        size_t classes = 0;
        for (const test::MovieAbcBlock& block : movie.blocks) {
            AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
            file.Parse(false);
            const std::string where = path.filename().string() + " at " + std::to_string(block.offset);
            EXPECT_FALSE(file.IsTruncated()) << where << ": " << file.GetError();
            EXPECT_EQ(file.GetReadPosition(), block.body.size()) << where;
            // A block without classes holds package-level definitions (a
            // namespace, a function): its script still declares them.
            size_t scriptTraits = 0;
            for (const AS3ScriptInfo& script : file.GetScripts()) scriptTraits += script.traits.size();
            EXPECT_GT(file.GetClassSources().size() + scriptTraits, 0u) << where;
            for (const AS3ClassSource& c : file.GetClassSources()) EXPECT_NE(c.GetFullName(), "") << where;
            classes += file.GetClassSources().size();
            flex = flex || file.IsFlexApplication();
            ++blocks;
        }
        if (movie.blocks.empty()) continue;
        EXPECT_GT(classes, 0u) << path.filename();
        std::cout << path.filename().string() << ": " << movie.blocks.size() << " ABC blocks, " << classes
                  << " classes, Flex application " << (flex ? "yes" : "no") << "\n";
    }
    EXPECT_GT(blocks, 1000u);
}

} // namespace

} // namespace kvx
