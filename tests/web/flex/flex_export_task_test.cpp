/*
 * Tests the search for a movie's application class and the component classes gathered on the way.
 * FindIn turns ABC blocks into a movie, runs the search with a counting statement provider and
 * copies the outcome into a Found, which the tests then compare. The last test runs the search on
 * real movie files instead.
 */
#include "web/flex/flex_export_task.h"

#include "flex_movies.h"

#include "as3/abc_file.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::flex::ClassSpec;
using test::flex::FlexBlock;
using test::flex::MovieOfBlocks;

// Counts the methods decompiled through it.
class CountingStatements : public MethodStatementsProvider {
public:
    std::unique_ptr<DecompiledMethod> Decompile(const AS3ClassSource& classSource, const AS3MethodInfo& method,
                                                const std::string& name) override
    {
        // The real provider still does the work, so the search sees genuine statements while a
        // test can tell that none were asked for.
        ++calls;
        return real.Decompile(classSource, method, name);
    }
    As3MethodStatements real;
    int calls = 0;
};

// Holds copies of the names, since the movie and the task are locals of FindIn and end with it.
struct Found {
    bool found = false;
    std::string application;
    std::vector<std::string> others;
    bool productInfo = true;
    int decompiled = 0;
};

Found FindIn(const std::vector<std::vector<uint8_t>>& blocks)
{
    CMySWFParse movie;
    EXPECT_TRUE(movie.ParseBytes(MovieOfBlocks(blocks), false));
    // Switched on before the search, so that the reading taken afterwards shows whether the search
    // turned it off.
    movie.SetProductInfoOverride(1);
    auto counting = std::make_shared<CountingStatements>();
    CFlexExportTask task(counting);
    Found out;
    out.found = task.FindApplicationClass(movie);
    out.application = task.applicationName;
    for (const auto& [classSource, name] : task.otherClasses) out.others.push_back(name);
    out.productInfo = movie.HasProductInfo(1) != 0;
    out.decompiled = counting->calls;
    if (out.found) {
        // The class pointer is followed only after a successful search; it stays null when there
        // is no application.
        EXPECT_EQ(task.GetClassName(*task.applicationClass), task.applicationName);
    }
    return out;
}

using test::flex::Component;

TEST(FindApplicationClass, TheLaterApplicationOfABlockWins)
{
    // Second lies in package app, yet is reported by its bare name. First loses to it and does not
    // turn up among the other classes either.
    const Found found = FindIn({FlexBlock({{"", "First"}, Component("Panel1"), {"app", "Second"}})});
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.application, "Second");
    EXPECT_EQ(found.others, std::vector<std::string>{"Panel1"});
    EXPECT_TRUE(found.productInfo);
}

TEST(FindApplicationClass, CollectsComponentsInBlockOrderUpToTheApplicationBlock)
{
    // The second block is read to its end, so After is collected although Main comes before it;
    // the third block is not reached. SubApp's base only begins with "Application" and so counts
    // as a component. NotMxml builds no descriptor and is left out.
    const Found found = FindIn({
        FlexBlock({Component("Early1"), Component("Early2")}),
        FlexBlock({Component("Before"), {"", "Main"}, Component("SubApp", "Application2"), Component("After"),
                   {"", "NotMxml", "mx.containers", "Canvas", false}}),
        FlexBlock({Component("Later")}),
    });
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.application, "Main");
    EXPECT_EQ(found.others, (std::vector<std::string>{"Early1", "Early2", "Before", "SubApp", "After"}));
}

TEST(FindApplicationClass, NoApplicationForcesProductInfoOffAndKeepsTheCollected)
{
    // A base name that merely ends in "Application" does not make an application: Main is
    // collected as a component.
    const Found onlyComponents = FindIn({FlexBlock({Component("Panel1"), {"", "Main", "spark", "MyApplication"}})});
    EXPECT_FALSE(onlyComponents.found);
    EXPECT_EQ(onlyComponents.others, (std::vector<std::string>{"Panel1", "Main"}));
    EXPECT_FALSE(onlyComponents.productInfo);

    // A movie without a single DoABC record.
    const Found noAs3 = FindIn({});
    EXPECT_FALSE(noAs3.found);
    EXPECT_FALSE(noAs3.productInfo);
}

TEST(FindApplicationClass, BlocksWithoutTheDescriptorStringAreNotDecompiled)
{
    // With no descriptor wanted, FlexBlock keeps "UIComponentDescriptor" out of the string pool,
    // though "Application" is still there.
    const Found found = FindIn({FlexBlock({{"", "Main", "mx.core", "Application", false}})});
    EXPECT_FALSE(found.found);
    EXPECT_EQ(found.decompiled, 0);
    EXPECT_FALSE(found.productInfo);
}

TEST(FindApplicationClass, BadBlocksAreIgnored)
{
    ClassSpec noBody{"", "Main"};
    // Without a constructor body Main is neither application nor component, but the rest of its
    // block still counts.
    noBody.constructorBody = false;
    const Found withoutBody = FindIn({FlexBlock({noBody, Component("Panel1")})});
    EXPECT_FALSE(withoutBody.found);
    EXPECT_EQ(withoutBody.others, std::vector<std::string>{"Panel1"});

    std::vector<uint8_t> block = FlexBlock({{"", "Main"}});
    // One cut falls in the middle of the block, the other just past the four version bytes. The
    // record around it is written for the shortened data, so the movie itself still parses.
    for (size_t keep : {block.size() / 2, size_t{5}}) {
        const Found truncated = FindIn({std::vector<uint8_t>(block.begin(), block.begin() + keep)});
        EXPECT_FALSE(truncated.found) << keep;
    }
}

// The shared movies' Flex applications (chat, SlideShow, VPlayer) are Flex 4
// (Spark) builds: their blocks hold both pool strings, but no constructor
// builds a UIComponentDescriptor, so none is an MXML application here.
TEST(FindApplicationClass, RealMoviesHoldNoFlexThreeApplication)
{
    for (const auto& path : test::CorpusMovies()) {
        SCOPED_TRACE(path.filename().string());
        CMySWFParse movie;
        // Files that do not parse are skipped and do not fail the test.
        if (!movie.ParseFile(path.string(), false)) continue;
        CFlexExportTask task;
        EXPECT_FALSE(task.FindApplicationClass(movie));
        EXPECT_EQ(movie.HasProductInfo(1), 0);
        EXPECT_EQ(task.applicationClass, nullptr);
    }
}

} // namespace

} // namespace kvx
