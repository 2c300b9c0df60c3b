/*
 * Checks how a string table is built from UTF-16LE language text and how lookups treat their keys.
 * Most tests encode lines with Utf16Le, build a table from the bytes and compare Translate
 * results. A key without an entry comes back unchanged, so an English result means that no usable
 * translation was found.
 */
#include "appcore/lang_string_table.h"

#include "lang_test_files.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

// The encoded bytes are a temporary that is gone before the first lookup, so the table must own
// what it keeps.
CStringTable TableOf(std::u16string_view lines, bool bom = false) { return CStringTable(test::Utf16Le(lines, bom)); }

TEST(LangStringTable, KeyMatchesWithAndWithoutAmpersand_TranslationKeepsItsOwn)
{
    const CStringTable table = TableOf(u"\"Save &As...\"=\"Enregistrer &sous...\"\r\n");
    EXPECT_EQ(table.Translate(u"Save As..."), u"Enregistrer &sous...");
    EXPECT_EQ(table.Translate(u"Save &As..."), u"Enregistrer &sous...");
    EXPECT_EQ(table.Translate(u"SAVE as..."), u"Enregistrer &sous...") << "A-Z ignore case";
    EXPECT_EQ(table.Translate(u"Save"), u"Save");
}

TEST(LangStringTable, FileRules)
{
    // Six entries remain: the two Open lines share one, while Close with its empty value and the
    // line without a separator add none.
    const CStringTable table = TableOf(
        u"\"Open\"=\"Ouvrir\"\r\n"
        u"\"Open\"=\"Ouvrir maintenant\"\r\n"              // a later line wins
        u"\"Close\"=\"\"\r\n"                             // empty value: stays English
        u"\"Say\"=\"Dire \"bonjour\" ici\"\r\n"           // the value runs to the last quote
        u"\"Line one\\nLine two\"=\"Ligne un\\nLigne deux\"\n"
        u"\"Tab\\tand\\\\slash\\q\"=\"T\\\\x\\\"\n"       // escapes, other ones stand for themselves
        u"no separator here\n"
        u"\"Open quote\"=\"no closing quote\r\n"
        u"\"Ünïcode\"=\"Юникод\"");                       // no line feed at the end
    EXPECT_EQ(table.Translate(u"Open"), u"Ouvrir maintenant");
    EXPECT_EQ(table.Translate(u"Close"), u"Close");
    EXPECT_EQ(table.Translate(u"Say"), u"Dire \"bonjour\" ici");
    EXPECT_EQ(table.Translate(u"Line one\nLine two"), u"Ligne un\nLigne deux");
    // A carriage return in the looked-up text is ignored, so CR LF finds a key written with \n
    // alone.
    EXPECT_EQ(table.Translate(u"Line one\r\nLine two"), u"Ligne un\nLigne deux");
    EXPECT_EQ(table.Translate(u"Tab\tand\\slashq"), u"T\\x") << "a backslash at the end is dropped";
    EXPECT_EQ(table.Translate(u"Open quote"), u"no closing quote\r") << "without a closing quote the value runs on";
    EXPECT_EQ(table.Translate(u"Ünïcode"), u"Юникод");
    EXPECT_EQ(table.Size(), 6u);
}

TEST(LangStringTable, ByteOrderMark_DoesNotSpoilTheFirstEntry)
{
    const CStringTable table = TableOf(u"\"Open\"=\"Ouvrir\"\r\n\"Close\"=\"Fermer\"\r\n", true);
    EXPECT_EQ(table.Translate(u"Open"), u"Ouvrir");
    EXPECT_EQ(table.Translate(u"Close"), u"Fermer");
}

TEST(LangStringTable, OddByteCountAndGarbage_AreHarmless)
{
    std::string bytes = test::Utf16Le(u"\"Open\"=\"Ouvrir\"\n");
    // The extra byte is half a UTF-16 unit and must not disturb the entry before it.
    bytes.push_back('\x41');
    EXPECT_EQ(CStringTable(bytes).Translate(u"Open"), u"Ouvrir");
    std::string garbage;
    for (int i = 0; i < 100000; ++i) garbage.push_back(static_cast<char>(i * 7919 % 251));
    // Being loaded says only that bytes were given, not that they held entries.
    EXPECT_TRUE(CStringTable(garbage).IsLoaded());
}

TEST(LangStringTable, MissingFile_IsNotLoaded)
{
    test::ScratchDir dir;
    const CStringTable table((dir / "missing.lng").string(), u"Français");
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table.Translate(u"Open"), u"Open");
}

} // namespace

} // namespace kvx
