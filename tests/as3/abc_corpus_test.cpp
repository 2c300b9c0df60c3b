#include "as3/abc_file.h"
#include "support/fixtures.h"
#include "support/swf_abc_records.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Every ABC block of the real movies reads whole, to its last byte.
TEST(AbcCorpus, EveryBlockReadsToItsExactEnd)
{
    const auto movies = test::CorpusMovies();
    ASSERT_FALSE(movies.empty());
    size_t blocks = 0;
    for (const auto& path : movies) {
        const test::SwfAbcMovie movie = test::FindAbcRecords(test::ReadBytes(path));
        EXPECT_EQ(movie.error, "") << path.filename();
        bool flex = false;
        size_t classes = 0;
        for (const test::SwfAbcRecord& record : movie.records) {
            AS3AbcFile file(movie.movie.data(), record.offset, record.size, record.tag, nullptr);
            file.Parse(false);
            const std::string where = path.filename().string() + " at " + std::to_string(record.offset);
            EXPECT_FALSE(file.IsTruncated()) << where << ": " << file.GetError();
            EXPECT_EQ(file.GetReadPosition(), record.size) << where;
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
        if (movie.records.empty()) continue;
        EXPECT_GT(classes, 0u) << path.filename();
        std::cout << path.filename().string() << ": " << movie.records.size() << " ABC blocks, " << classes
                  << " classes, Flex application " << (flex ? "yes" : "no") << "\n";
    }
    EXPECT_GT(blocks, 1000u);
}

} // namespace
