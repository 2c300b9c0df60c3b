/*
 * Checks the text form of a profile in both directions. FormatProfileText writes quoted names with
 * typed values under section headers, and ParseProfileText reads them back, dropping a damaged
 * line without losing its neighbours. The first tests work on ProfileData alone; the last two go
 * through a ProfileStore and a real file.
 */
#include "appcore/profile_store.h"
#include "appcore/profile_text.h"

#include "support/fixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace kvx {

namespace {

TEST(ProfileText, IsReadableByPeople)
{
    kvx::ProfileData data;
    data.Set("AppRun", "NoFirst-Run", int32_t{1});
    data.Set("", "Lang.name", std::string("Français"));
    data.Set("", "RecentFiles.hldData", std::vector<uint8_t>{0x61, 0x00, 0x0A, 0x00});
    data.Set("Options\\General", "Open Custom folder Path", std::string("/home/a \"b\"\\c"));
    // Values without a section come first, although AppRun was set before them: after a header
    // they would belong to that section.
    EXPECT_EQ(kvx::FormatProfileText(data),
              "; Korvex settings\n"
              "\"Lang.name\"=\"Français\"\n"
              "\"RecentFiles.hldData\"=hex:61000A00\n"
              "\n[AppRun]\n"
              "\"NoFirst-Run\"=int:1\n"
              "\n[Options\\General]\n"
              "\"Open Custom folder Path\"=\"/home/a \\\"b\\\"\\\\c\"\n");
}

TEST(ProfileText, AnyBytesInNamesAndTexts_SurviveTheRoundTrip)
{
    std::string every;
    // Starts at 1, so every byte but NUL is covered, including line feeds, quotes and brackets
    // that could break a line apart.
    for (int b = 1; b < 256; ++b) every.push_back(static_cast<char>(b));
    const std::string brokenUtf8 = "a\xC3\x28 \xE2\x82 \xF0\x9F\x98\x80 \xED\xA0\x80";
    kvx::ProfileData data;
    data.Set("Odd [section] ]", every, every);
    data.Set("", "=\"[x]", brokenUtf8);
    data.Set("", "Empty", std::string());
    data.Set("", "NoBytes", std::vector<uint8_t>());
    // The magnitude 2147483648 is one more than an int32_t can hold, so a reader that parses the
    // digits first and negates later would fail here.
    data.Set("", "Low", int32_t{INT32_MIN});

    const std::string text = kvx::FormatProfileText(data);
    const kvx::ProfileData back = kvx::ParseProfileText(text);
    EXPECT_EQ(*back.Find("Odd [section] ]", every), kvx::ProfileValue(every));
    EXPECT_EQ(*back.Find("", "=\"[x]"), kvx::ProfileValue(brokenUtf8));
    EXPECT_EQ(*back.Find("", "Empty"), kvx::ProfileValue(std::string()));
    // An empty byte list must stay binary and not come back as an empty text.
    EXPECT_EQ(*back.Find("", "NoBytes"), kvx::ProfileValue(std::vector<uint8_t>()));
    EXPECT_EQ(*back.Find("", "Low"), kvx::ProfileValue(int32_t{INT32_MIN}));
    // Formatting the parsed data again must give the same text, so repeated load and save rounds
    // do not change the file.
    EXPECT_EQ(kvx::FormatProfileText(back), text);
}

TEST(ProfileText, DamagedLines_GiveDefaultsAndTheRestStillLoads)
{
    struct Case {
        const char* what;
        const char* line;
    };
    // The number 4294967296 is 2^32 and would wrap to 0 in 32 bits, so it has to be refused, not
    // cut down. ABC is one and a half bytes.
    const Case cases[] = {
        {"truncated line", "\"Bad\"=\"no closing quote"},
        {"truncated name", "\"Bad"},
        {"odd-length hex", "\"Bad\"=hex:ABC"},
        {"hex with a non-digit", "\"Bad\"=hex:AZ"},
        {"letters for an int", "\"Bad\"=int:abc"},
        {"int out of range", "\"Bad\"=int:4294967296"},
        {"empty int", "\"Bad\"=int:"},
        {"unknown escape", "\"Bad\"=\"a\\qb\""},
        {"text after the value", "\"Bad\"=\"a\" trailing"},
        {"unknown type", "\"Bad\"=float:1.5"},
        {"no equals sign", "\"Bad\" \"x\""},
    };
    for (const Case& c : cases) {
        // The good lines on both sides show that the damage stays in its own line; an unclosed
        // quote, for example, must not swallow After.
        const std::string text = std::string("\"Before\"=int:1\n") + c.line + "\n\"After\"=int:2\n";
        const kvx::ProfileData data = kvx::ParseProfileText(text);
        EXPECT_EQ(data.Find("", "Bad"), nullptr) << c.what;
        EXPECT_NE(data.Find("", "Before"), nullptr) << c.what;
        EXPECT_NE(data.Find("", "After"), nullptr) << c.what;
    }
}

TEST(ProfileText, ValuesBelowADamagedHeader_AreNotPutInTheSectionBefore)
{
    // The header of B lacks its closing bracket. B must not fall into Main, where it could pass
    // for a real setting of that section.
    const kvx::ProfileData data = kvx::ParseProfileText(
        "[Main]\n\"A\"=int:1\n[Options\\Gen\n\"B\"=int:2\n[Tail]\r\n\"C\"=int:3\r\n");
    EXPECT_NE(data.Find("Main", "A"), nullptr);
    EXPECT_EQ(data.Find("Main", "B"), nullptr);
    EXPECT_NE(data.Find("Tail", "C"), nullptr) << "CR LF line ends read too";
}

TEST(ProfileText, TextWhereAnIntIsExpected_ReadsAsTheDefault)
{
    test::ScratchDir dir;
    const auto path = dir / "p.ini";
    std::ofstream(path) << "[AppRun]\n\"NoFirst-Run\"=\"abc\"\n\"Other\"=int:5\n";
    const ProfileStore store(path.string());
    EXPECT_EQ(store.GetInt("AppRun", "NoFirst-Run", 0), 0);
    // The second value shows that the file was really read, so the 0 above comes from the type
    // mismatch.
    EXPECT_EQ(store.GetInt("AppRun", "Other", 0), 5);
}

TEST(ProfileText, TenMegabytesOfGarbage_LoadWithoutHarm)
{
    test::ScratchDir dir;
    const auto path = dir / "garbage.ini";
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(42);
    std::string garbage(10u << 20, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    // Garbage that looks like the format in places.
    for (size_t i = 0; i + 8 < garbage.size(); i += 4099) garbage.replace(i, 8, "\n\"x\"=hex");
    // The leading line feed ends whatever garbage line came before, so the good section starts on
    // a line of its own.
    garbage += "\n[Good]\n\"Value\"=int:7\n";
    std::ofstream(path, std::ios::binary) << garbage;

    ProfileStore store(path.string());
    EXPECT_EQ(store.GetInt("Good", "Value", 0), 7);
    EXPECT_EQ(store.GetInt("AppRun", "NoFirst-Run", 0), 0);
    store.SetInt("AppRun", "NoFirst-Run", 1);
    // Damaged content does not block saving, unlike a file that cannot be read at all.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ProfileStore(path.string()).GetInt("AppRun", "NoFirst-Run", 0), 1);
}

} // namespace

} // namespace kvx
