/*
 * Checks SafeFormat, which takes a translated format, its English original and typed arguments.
 * The translation is used when its conversions match the English ones in number and kind,
 * otherwise the English text is formatted instead. Arguments are converted to what the conversion
 * asks for, and a missing one prints nothing.
 */
#include "appcore/safe_format.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

constexpr std::u16string_view kFailedToOpen = u"Failed to open \"%s\"\nThe file does not exist or is not accessible.";

// The format is its own English original here.
void ExpectFormat(std::u16string_view format, kvx::FormatArg arg, std::u16string_view expected)
{
    // Passing one text as both formats makes the translation match itself, so the result depends
    // on the formatting alone.
    EXPECT_EQ(SafeFormat(format, format, {std::move(arg)}), expected) << std::string(format.begin(), format.end());
}

TEST(SafeFormat, FormatsTheSupportedConversions)
{
    ExpectFormat(u"[%s]", u"path", u"[path]");
    // A narrow string argument is converted to UTF-16, with its umlaut kept.
    ExpectFormat(u"[%s]", "jürgen", u"[jürgen]");
    ExpectFormat(u"[%5s|%-5s]", u"ab", u"[   ab|]");  // one argument: the second prints nothing
    ExpectFormat(u"[%-5s]", u"ab", u"[ab   ]");
    ExpectFormat(u"[%.2s]", u"abcdef", u"[ab]");
    ExpectFormat(u"[%d]", -42, u"[-42]");
    ExpectFormat(u"[%5d]", -42, u"[  -42]");
    ExpectFormat(u"[%05d]", -42, u"[-0042]");
    ExpectFormat(u"[%-5d]", 42, u"[42   ]");
    ExpectFormat(u"[%.4d]", 42, u"[0042]");
    ExpectFormat(u"[%i]", 7, u"[7]");
    ExpectFormat(u"[%u]", 4000000000u, u"[4000000000]");
    // The int is taken as a 32-bit unsigned number, so -1 prints as 4294967295.
    ExpectFormat(u"[%u]", -1, u"[4294967295]");
    ExpectFormat(u"[%x]", 255, u"[ff]");
    ExpectFormat(u"[%X]", 255, u"[FF]");
    ExpectFormat(u"[%08x]", 0x80004005u, u"[80004005]");
    ExpectFormat(u"[%08x]", 0x1234, u"[00001234]");
    // The single argument goes to the first conversion. The other two print nothing, but the
    // blanks between them stay.
    ExpectFormat(u"[%ld %lld %I64d]", 1, u"[1  ]");
    ExpectFormat(u"[%.10g]", 1.0 / 3.0, u"[0.3333333333]");
    ExpectFormat(u"[%g]", 1e20, u"[1e+20]");
    ExpectFormat(u"[%.2f]", 2.346, u"[2.35]");
    ExpectFormat(u"[%f]", 1.5, u"[1.500000]");
    ExpectFormat(u"[%E]", 12345.678, u"[1.234568E+04]");
    // A floating-point argument is cut towards zero for an integer conversion, not rounded to 3.
    ExpectFormat(u"[%d]", 2.9, u"[2]");
    ExpectFormat(u"[%s]", 12, u"[12]");
    ExpectFormat(u"100%% [%s]", u"x", u"100% [x]");
}

TEST(SafeFormat, BadTranslations_FallBackToTheEnglishText)
{
    const std::u16string english = u"Failed to open \"/tmp/a b.swf\"\nThe file does not exist or is not accessible.";
    // These fail by a wrong kind, a wrong number of conversions, an unsupported form, a dangling
    // percent sign or an enormous width.
    const std::u16string_view translations[] = {
        u"Impossible d'ouvrir %d",
        u"Impossible d'ouvrir \"%s\" %s",
        u"Impossible d'ouvrir %n",
        u"Impossible d'ouvrir %p",
        u"Impossible d'ouvrir %*s",
        u"Impossible d'ouvrir %1$s",
        u"Impossible d'ouvrir %s %",
        u"Impossible d'ouvrir",
        u"Impossible d'ouvrir %99999999s",
    };
    for (std::u16string_view translated : translations)
        EXPECT_EQ(SafeFormat(translated, kFailedToOpen, {u"/tmp/a b.swf"}), english)
            << std::string(translated.begin(), translated.end());
}

TEST(SafeFormat, MatchingTranslation_IsUsed)
{
    EXPECT_EQ(SafeFormat(u"Impossible d'ouvrir « %s »", kFailedToOpen, {u"/x"}), u"Impossible d'ouvrir « /x »");
    // Flags, width and length letters may differ; the kinds must not.
    EXPECT_EQ(SafeFormat(u"%-4ld|%5s", u"%d|%s", {3, u"a"}), u"3   |    a");
    // Unsigned and hexadecimal conversions count as the same kind, so the translation may choose
    // either.
    EXPECT_EQ(SafeFormat(u"%X", u"%u", {255}), u"FF");
}

TEST(SafeFormat, MissingAndSurplusArguments_AreHarmless)
{
    EXPECT_EQ(SafeFormat(u"%s and %s", u"%s and %s", {u"one"}), u"one and ");
    EXPECT_EQ(SafeFormat(u"%s", u"%s", {u"one", u"two"}), u"one");
    EXPECT_EQ(SafeFormat(u"no args %d", u"no args %d", {}), u"no args ");
}

TEST(SafeFormat, BrokenEnglishText_IsShownAsItIs)
{
    // The lone percent sign makes the English text unusable as a format, so it is shown
    // unformatted and the argument is dropped.
    EXPECT_EQ(SafeFormat(u"%s", u"50%", {u"x"}), u"50%");
}

TEST(SafeFormat, PrecisionNeverSplitsASurrogatePair)
{
    // Precision counts UTF-16 units. The limit of 2 would keep the letter and half of the emoji's
    // pair, so the whole pair is left out.
    EXPECT_EQ(SafeFormat(u"%.2s", u"%.2s", {u"a\U0001F600"}), u"a");
}

} // namespace

} // namespace kvx
