/*
 * Checks the texts that describe a file already in the way of an export: its rounded size, its
 * name without the folder, and its date.
 */
#include "export/core/file_exists_texts.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "util/utf.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(FileExistsTexts, SizeInKb_RoundsHalfUp_SomeBytesAreAtLeastOne_Grouped)
{
    // 1535 bytes are 1.499 KB and give 1, while 1536 are exactly 1.5 and give 2; 1 and 511 would
    // round to 0 but are raised to 1.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 KB"}, {1, "1 KB"}, {511, "1 KB"}, {1535, "1 KB"}, {1536, "2 KB"}, {1234567ull * 1024, "1,234,567 KB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(WideToNativeUtf8(kvx::ExistingFileSizeText(bytes)), text) << bytes;
}

TEST(FileExistsTexts, MessageNamesTheFileAlone_SizeAndDateOfTheFile)
{
    test::ScratchDir scratch;
    test::WriteFile(scratch / "a.png", test::ByteVector(2048, 0));
    const kvx::FileExistsTexts texts = kvx::MakeFileExistsTexts((scratch / "a.png").string());
    EXPECT_EQ(WideToNativeUtf8(texts.message), "This folder already contains a file named 'a.png'.");
    EXPECT_EQ(WideToNativeUtf8(texts.size), "2 KB");
    // The date depends on when the test runs, so only its length is compared.
    EXPECT_EQ(texts.date.size(), std::string("2024-05-01, 13:45:12").size());
    EXPECT_TRUE(kvx::MakeFileExistsTexts((scratch / "none").string()).size.empty());
}

} // namespace

} // namespace kvx
