/*
 * Exercises CRegistry as a registry-like view over a ProfileStore. A key has to be opened or
 * created before values can be written, and later calls work on that current key. Reads report
 * through their return value, while LastResult, LastType and LastSize describe the latest
 * operation.
 */
#include "appcore/registry.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


TEST(Registry, RectangleIsKeptInTheArchiveFormAndReadsBack)
{
    kvx::ProfileStore profile;
    CRegistry key(profile);
    ASSERT_TRUE(key.Create("Windows\\Test"));
    ASSERT_TRUE(key.Write("Place", kvx::RegistryRect{1, 2, 3, 4}));
    // A 16-bit count of 5 comes first, then five 32-bit numbers, low byte first: the rectangle's
    // second, fourth, first and third values and a 0. That makes 2 + 5 * 4 = 22 bytes.
    const std::vector<uint8_t> expected = {5, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(profile.GetBinary("Windows\\Test", "Place"), expected);
    kvx::RegistryRect rect;
    ASSERT_TRUE(key.Read("Place", rect));
    EXPECT_EQ(rect, (kvx::RegistryRect{1, 2, 3, 4}));
    EXPECT_EQ(key.LastType(), CRegistry::Type::Binary);
    EXPECT_EQ(key.LastSize(), 22u);

    ASSERT_TRUE(key.Write("Point", kvx::RegistryPoint{-7, 9}));
    kvx::RegistryPoint point;
    ASSERT_TRUE(key.Read("Point", point));
    EXPECT_EQ(point, (kvx::RegistryPoint{-7, 9}));
}

TEST(Registry, ValuesReadOnlyAsTheirOwnType)
{
    kvx::ProfileStore profile;
    CRegistry key(profile);
    EXPECT_FALSE(key.Open("Nothing"));
    EXPECT_FALSE(key.Write("x", 1)) << "not open";
    ASSERT_TRUE(key.Create("Options"));
    ASSERT_TRUE(key.Write("Number", 42));
    ASSERT_TRUE(key.Write("Text", std::string_view("hello")));
    // The leading 5, 0 promises five numbers but a single byte follows, so the type is right and
    // the length is not.
    ASSERT_TRUE(key.Write("Bytes", std::vector<uint8_t>{5, 0, 1}));

    kvx::RegistryRect rect{9, 9, 9, 9};
    EXPECT_FALSE(key.Read("Text", rect));
    EXPECT_EQ(key.LastResult(), CRegistry::Result::WrongType);
    EXPECT_FALSE(key.Read("Bytes", rect)) << "too short for five values";
    EXPECT_EQ(key.LastResult(), CRegistry::Result::BadData);
    // Both failed reads must leave the caller's rectangle as it was, so a default set beforehand
    // survives.
    EXPECT_EQ(rect, (kvx::RegistryRect{9, 9, 9, 9}));
    int32_t number = 7;
    EXPECT_FALSE(key.Read("Text", number));
    EXPECT_EQ(number, 7);
    ASSERT_TRUE(key.Read("Number", number));
    EXPECT_EQ(number, 42);
    std::string text;
    EXPECT_FALSE(key.Read("Number", text));
    ASSERT_TRUE(key.Read("Text", text));
    EXPECT_EQ(text, "hello");
    // One more than the five letters of "hello".
    EXPECT_EQ(key.LastSize(), 6u);
    EXPECT_FALSE(key.Read("Missing", text));
    EXPECT_EQ(key.LastResult(), CRegistry::Result::NotFound);
    EXPECT_FALSE(key.Write("Long", std::string(4096, 'x')));

    EXPECT_TRUE(key.ValueExists("Number"));
    EXPECT_TRUE(key.DeleteValue("Number"));
    EXPECT_FALSE(key.ValueExists("Number"));
    ASSERT_TRUE(key.Create("Options\\Sub"));
    ASSERT_TRUE(key.Write("v", 1));
    // DeleteKey takes a name relative to the open key, and Create had moved that to Options\Sub,
    // so the parent is opened again first.
    ASSERT_TRUE(key.Open("Options"));
    EXPECT_TRUE(key.DeleteKey("Sub"));
    EXPECT_FALSE(profile.HasSection("Options\\Sub"));
    EXPECT_TRUE(profile.HasSection("Options"));
}

} // namespace

} // namespace kvx
