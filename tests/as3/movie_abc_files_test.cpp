// The ABC files made from a parsed movie's blocks.
#include "as3/movie_abc_files.h"
#include "swf/records/tag_code.h"

#include "support/abc_asm.h"
#include "swf/parse/parsed_movie.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ParsedMovie;
using test::SwfFixtureBuilder;


// One class ui::Widget.
test::AbcAsm WidgetBlock()
{
    test::AbcAsm abc;
    const uint32_t widget = abc.QName("ui", "Widget");
    const uint32_t init = abc.AddMethod({});
    // One method is the instance, class and script initialiser at once, so the single body below,
    // a lone returnvoid (0x47), serves the whole block.
    abc.AddClass({.name = widget, .instanceInit = init, .classInit = init});
    abc.AddScript(init, {test::AbcTrait::Class(widget, 0)});
    abc.AddBody({.method = init, .code = {0x47}});
    return abc;
}

TEST(MovieAbcFiles, DoAbcAndDoAbc2_GiveFilesOfTheirOwnCodes_ReadWhenAsked)
{
    const test::AbcAsm abc = WidgetBlock();
    SwfFixtureBuilder movie;
    // The same block goes in twice: DoAbc carries the bare ABC bytes, while DoAbc2 puts flags and
    // a name in front of them. Both files must therefore yield the same class below.
    movie.Tag(TagCode::DoAbc, abc.Build()).Tag(TagCode::DoAbc2, abc.BuildDoAbc2(1, "frame1"), true).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const auto files = kvx::MakeAbcFiles(parsed.parse);
    const auto& blocks = parsed.parse.GetAbcBlocks();
    // An assertion, not an expectation, because the loop indexes files[0] and files[1].
    ASSERT_EQ(files.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        AS3AbcFile& file = *files[i];
        EXPECT_EQ(file.GetOwner(), blocks[i].record);
        EXPECT_EQ(file.GetTagCode(), blocks[i].code);
        EXPECT_EQ(file.GetOffset(), blocks[i].offset);
        EXPECT_EQ(file.GetSize(), blocks[i].length);
        // This has to stay ahead of Parse. The owner, tag code, offset and size checked above are
        // known before anything is read.
        EXPECT_FALSE(file.IsParsed()) << "blocks are read when asked";
        file.Parse(false);
        EXPECT_FALSE(file.IsTruncated()) << file.GetError();
        ASSERT_EQ(file.GetClassSources().size(), 1u);
        EXPECT_EQ(file.GetClassSources()[0].GetFullName(), "ui::Widget");
    }
}

// Each file keeps its own copy: the movie may go first.
TEST(MovieAbcFiles, FilesOutliveTheirMovie)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DoAbc, WidgetBlock().Build()).ShowFrame().End();
    // Declared outside the inner scope so that the files are still there once the parsed movie is
    // destroyed.
    std::vector<std::unique_ptr<AS3AbcFile>> files;
    {
        const ParsedMovie parsed(movie.Fws());
        ASSERT_TRUE(parsed.ok);
        files = kvx::MakeAbcFiles(parsed.parse);
    }
    ASSERT_EQ(files.size(), 1u);
    // Parsing waits until the movie is gone: a file that merely pointed into the movie's data
    // would fail here.
    files[0]->Parse(false);
    EXPECT_EQ(files[0]->GetClassSources().size(), 1u);
}

} // namespace

} // namespace kvx
