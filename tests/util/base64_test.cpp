#include "util/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

std::string Encode(const std::string& bytes)
{
    return kvx::Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Decode(const std::string& text)
{
    size_t length = 99;
    std::string bytes = kvx::Base64Decode(text.data(), text.size(), length);
    EXPECT_EQ(length, bytes.size());
    return bytes;
}

TEST(Base64, EncodesAndDecodesEveryPaddingForm)
{
    const struct {
        std::string bytes, text;
    } cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
                 {std::string("\0\xFF\x80", 3), "AP+A"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.bytes), c.text);
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, LineBreaksEvery76CharactersAreSkipped)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += char(i * 7);
    const std::string text = Encode(bytes);
    std::string wrapped;
    for (size_t i = 0; i < text.size(); i += 76) wrapped += text.substr(i, 76) + (i % 152 ? "\r\n" : "\n");
    EXPECT_EQ(Decode(wrapped), bytes);
}

// Each text is copied into a buffer of exactly its length, so a read past
// the length shows under AddressSanitizer.
TEST(Base64, GroupsCutShortReadNothingPastTheLength)
{
    const struct {
        std::string text, bytes;
    } cases[] = {{"YQ", "a"}, {"Y", ""}, {"Y===", std::string("\x60", 1)}, {"YWJ", "ab"}, {"YWJjY", "abc"}};
    for (const auto& c : cases) {
        const std::vector<char> exact(c.text.begin(), c.text.end());
        size_t length = 99;
        const std::string bytes = kvx::Base64Decode(exact.data(), exact.size(), length);
        EXPECT_EQ(bytes, c.bytes) << c.text;
        EXPECT_EQ(length, c.bytes.size()) << c.text;
    }
}

// Text from files: blanks anywhere are passed over, anything else outside
// the alphabet fails the whole text.
TEST(Base64, TheCheckedFormRefusesWhatIsNotBase64)
{
    const struct {
        std::string text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"TWFu", true, "Man"},
        {" TW\nFu\t", true, "Man"},
        {"TWE=", true, "Ma"},
        {"TQ==", true, "M"},
        {"TQ== ", true, "M"},
        {"", true, ""},
        {"TW*u", false, ""},
        {"TWFuT", false, ""},     // a last group of one character
        {"TQ==TWFu", false, ""},  // data after the padding
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out = {1, 2};
        EXPECT_EQ(kvx::Base64DecodeChecked(c.text, out), c.ok) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
    }
}

} // namespace

} // namespace kvx
