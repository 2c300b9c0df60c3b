/*
 * Checks how a language is chosen from an XML catalogue and its translation table loaded. Each
 * test writes a catalogue and .lng files into a scratch data folder, starts a manager on them and
 * looks at the current language, the menu, translated texts and reported messages. The choice can
 * come from the catalogue's fixlang, the profile's Lang.name or the locale, and the manager's
 * destructor stores it in the profile, so a second start on the same profile acts as the next run.
 * The last test uses the process-wide manager instead.
 */
#include "appcore/error_report.h"
#include "appcore/lang_manager.h"

#include "lang_test_files.h"
#include "support/user_folders.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kvx {

namespace {

// The keys keep the & that marks a menu shortcut, yet lookups for "Save As..." without it must
// find them too.
const std::string kFrench = test::Utf16Le(u"\"Save &As...\"=\"Enregistrer &sous...\"\r\n\"Korvex\"=\"Korvex FR\"\r\n");
const std::string kChinese = test::Utf16Le(u"\"Save &As...\"=\"另存为...\"\r\n");

// A data folder with a catalogue and the translation files; collects the
// messages the manager reports.
class LangManagerTest : public ::testing::Test {
protected:
    LangManagerTest()
    {
        // The reporter is shared by the whole process and captures this fixture, so the destructor
        // must remove it before the message list goes away.
        kvx::SetErrorReporter([this](const std::u16string& message) { messages.push_back(message); });
    }
    ~LangManagerTest() override { kvx::SetErrorReporter(nullptr); }

    void WriteCatalogue(const std::string& xml)
    {
        test::WriteLanguageFile(data.path(), "Languages.xml", xml);
        test::WriteLanguageFile(data.path(), "fr.lng", kFrench);
        test::WriteLanguageFile(data.path(), "zh_cn.lng", kChinese);
    }

    // Makes a new manager on the fixture's profile and data folder, like a fresh program start.
    // The manager writes to the profile when destroyed, so it must not outlive the fixture.
    std::unique_ptr<CLangManager> Start()
    {
        auto manager = std::make_unique<CLangManager>(profile, data.path().string());
        manager->Init();
        return manager;
    }

    test::ScratchDir data;
    kvx::ProfileStore profile;
    std::vector<std::u16string> messages;
};

// The third range has outer blanks, a piece that is no id and mixed case, so loading and matching
// both have something to tolerate.
constexpr char kThreeLanguages[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<languages>\n"
    "  <!-- a comment is no language -->\n"
    "  <lang elname=\"English\" ltype=\"en\" langrange=\"0409|0809\" ltransdatas=\"\"/>\n"
    "  <lang elname=\"Français\" ltype=\"fr\" langrange=\"040c\" ltransdatas=\"fr.lng\"/>\n"
    "  <lang elname=\"简体中文\" ltype=\"zh\" langrange=\" 0804|xyz|0C04 \" ltransdatas=\"zh_cn.lng\"/>\n"
    "</languages>\n";

TEST_F(LangManagerTest, CatalogueOfThreeLanguages_GivesMenuIdsFrom11024)
{
    WriteCatalogue(kThreeLanguages);
    const auto manager = Start();
    ASSERT_EQ(manager->Catalogue().size(), 3u);
    const auto menu = manager->BuildLanguageMenu();
    ASSERT_EQ(menu.size(), 3u);
    // Ids follow the catalogue order from 11024, so the entry at index 2 gets 11026.
    EXPECT_EQ(menu[0].commandId, 11024);
    EXPECT_EQ(menu[2].commandId, 11026);
    EXPECT_EQ(menu[1].name, "Français");
    EXPECT_EQ(manager->Catalogue()[2].range, "0804|xyz|0C04");
    EXPECT_EQ(manager->Current().name, "English");
    EXPECT_FALSE(manager->HasTable());
}

TEST_F(LangManagerTest, LanguageNamedInTheProfile_IsLoaded)
{
    WriteCatalogue(kThreeLanguages);
    // The stored name has Ç where the catalogue has ç, and that pair is not folded, so nothing
    // matches. In "français" below, only the F differs.
    profile.SetString("", "Lang.name", "FRANÇAIS");  // only A-Z ignore case
    // This manager is a temporary that is destroyed when the statement ends, so its destructor
    // runs before the next name is set.
    EXPECT_FALSE(Start()->HasTable());
    profile.SetString("", "Lang.name", "français");
    const auto manager = Start();
    EXPECT_EQ(manager->Translate(u"Save As..."), u"Enregistrer &sous...");
    EXPECT_EQ(manager->GetCurrentIndex(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LangManagerTest, UnknownLanguageInTheProfile_KeepsItsNameAndEnglishTexts)
{
    WriteCatalogue(kThreeLanguages);
    profile.SetString("", "Lang.name", "Klingon");
    const auto manager = Start();
    EXPECT_EQ(manager->Current().name, "Klingon");
    EXPECT_FALSE(manager->HasTable());
    // Index 0 is also the answer for a name outside the catalogue, so it does not prove that the
    // first language is in use.
    EXPECT_EQ(manager->GetCurrentIndex(), 0);
}

TEST_F(LangManagerTest, ForcedEnglish_IsUsedAndWrittenToTheProfileAtStart)
{
    WriteCatalogue(
        "<languages fixlang=\"English\">"
        "<lang elname=\"English\" langrange=\"0409\"/>"
        "<lang elname=\"Français\" ltype=\"fr\" langrange=\"040c\" ltransdatas=\"fr.lng\"/>"
        "</languages>");
    profile.SetString("", "Lang.name", "Français");
    const auto manager = Start();
    EXPECT_FALSE(manager->HasTable());
    // The forced name has replaced the stored one while the manager is still alive, so this write
    // does not come from the destructor.
    EXPECT_EQ(profile.GetString("", "Lang.name"), "English");
    EXPECT_TRUE(manager->BuildLanguageMenu().empty()) << "a forced language offers no menu";
}

TEST_F(LangManagerTest, ForcedLanguage_WinsOverTheLocaleOnTheFirstRun)
{
    WriteCatalogue(
        "<languages fixlang=\"Français\">"
        "<lang elname=\"Français\" ltype=\"fr\" langrange=\"040c\" ltransdatas=\"fr.lng\"/>"
        "<lang elname=\"简体中文\" langrange=\"0804|0c04\" ltransdatas=\"zh_cn.lng\"/>"
        "</languages>");
    // This locale has the id 0c04, which the Chinese entry covers, so without fixlang the match
    // would choose that entry.
    const test::ScopedEnv lang("LC_ALL", "zh_HK.UTF-8");
    const auto manager = Start();
    manager->SelectFromLocale();
    EXPECT_EQ(manager->Current().name, "Français");
    EXPECT_EQ(profile.GetString("", "Lang.name"), "Français");
    EXPECT_EQ(profile.GetString("", "Lang.type"), "fr");
}

TEST_F(LangManagerTest, LocaleSelectsTheLanguageWhoseRangeHoldsItsId)
{
    WriteCatalogue(kThreeLanguages);
    // LC_ALL and LC_MESSAGES come before LANG, so both are cleared to let LANG decide.
    const test::ScopedEnv all("LC_ALL", std::nullopt);
    const test::ScopedEnv messagesVar("LC_MESSAGES", std::nullopt);
    const test::ScopedEnv lang("LANG", "zh_HK.UTF-8");
    const auto manager = Start();
    manager->SelectFromLocale();
    // zh_HK gives 0c04, which matches the piece 0C04 after the unreadable xyz is passed over.
    EXPECT_EQ(manager->Current().name, "简体中文");
    EXPECT_EQ(manager->Translate(u"Save As..."), u"另存为...");
}

TEST_F(LangManagerTest, FixedLanguage_StopsTheLocaleMatchAndTheMenu_WhateverItsCase)
{
    WriteCatalogue(kThreeLanguages);
    // The French locale would match the second entry, so staying with English shows that the fixed
    // setting stopped the match.
    const test::ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    for (const char* fixed : {"yes", "Yes", "YES"}) {
        profile.SetString("", "Lang.Fixed", fixed);
        const auto manager = Start();
        manager->SelectFromLocale();
        EXPECT_EQ(manager->Current().name, "English") << fixed;
        EXPECT_TRUE(manager->BuildLanguageMenu().empty()) << fixed;
    }
    profile.SetString("", "Lang.Fixed", "no");
    const auto manager = Start();
    manager->SelectFromLocale();
    EXPECT_EQ(manager->Current().name, "Français");
}

TEST_F(LangManagerTest, MissingCatalogue_LeavesEnglishAndNoMenu)
{
    const auto manager = Start();
    manager->SelectFromLocale();
    EXPECT_TRUE(manager->Catalogue().empty());
    EXPECT_TRUE(manager->BuildLanguageMenu().empty());
    EXPECT_EQ(manager->Translate(u"Save As..."), u"Save As...");
    EXPECT_EQ(manager->GetCurrentIndex(), 0);
}

TEST_F(LangManagerTest, BrokenCatalogue_IsLikeAMissingOne)
{
    // These are a cut-off document, an empty file, plain text, and valid XML without a language.
    // The files are rewritten on each pass, before a new manager reads them.
    for (const char* xml : {"<languages><lang elname=\"x\"", "", "not xml at all", "<languages/>"}) {
        WriteCatalogue(xml);
        const auto manager = Start();
        EXPECT_TRUE(manager->Catalogue().empty()) << xml;
        EXPECT_TRUE(manager->BuildLanguageMenu().empty()) << xml;
    }
}

TEST_F(LangManagerTest, MissingTranslationFile_ReportsOnceAndFallsBackToEnglish)
{
    WriteCatalogue(
        "<languages><lang elname=\"Deutsch\" ltype=\"de\" langrange=\"0407\" ltransdatas=\"de.lng\"/></languages>");
    profile.SetString("", "Lang.name", "Deutsch");
    const auto manager = Start();
    // The catalogue has no English entry, so the fallback does not depend on one being listed.
    EXPECT_EQ(manager->Current().name, "English");
    EXPECT_FALSE(manager->HasTable());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(u"Languages/de.lng"), std::u16string::npos);
    EXPECT_TRUE(messages[0].starts_with(u"Failed to open \""));
}

TEST_F(LangManagerTest, TranslationPathsLeavingTheLanguagesFolder_AreRefused)
{
    // The names are taken relative to the Languages folder, so this puts a real translation file
    // one level above it. A manager that followed the path would find a table there.
    test::WriteLanguageFile(data.path(), "../outside.lng", kFrench);
    for (const char* value : {"../outside.lng", "/etc/passwd", "sub/../../outside.lng", "C:\\lang\\fr.lng"}) {
        WriteCatalogue(std::string("<languages><lang elname=\"Evil\" ltransdatas=\"") + value + "\"/></languages>");
        // Cleared on each pass, because the check below expects one message for each refused path.
        messages.clear();
        const auto manager = Start();
        EXPECT_EQ(manager->Catalogue()[0].dataPath, "") << value;
        // Selecting the entry still succeeds although its path was emptied; it has no table and
        // reports one message.
        EXPECT_TRUE(manager->SelectLanguage("Evil"));
        EXPECT_FALSE(manager->HasTable()) << value;
        EXPECT_EQ(messages.size(), 1u) << value;
    }
    WriteCatalogue("<languages><lang elname=\"Français\" ltransdatas=\"sub\\fr.lng\"/></languages>");
    const auto manager = Start();
    EXPECT_EQ(manager->Catalogue()[0].dataPath, data.path().string() + "/Languages/sub/fr.lng")
        << "backslashes of Windows catalogues separate folders";
}

TEST_F(LangManagerTest, MenuIsCappedAtTheIdsTheWindowHandles)
{
    std::string xml = "<languages>";
    for (int i = 0; i < 250; ++i) xml += "<lang elname=\"L" + std::to_string(i) + "\"/>";
    WriteCatalogue(xml + "</languages>");
    const auto menu = Start()->BuildLanguageMenu();
    // 201 ids starting at 11024 end at 11224, so the remaining 49 languages get no menu entry.
    ASSERT_EQ(menu.size(), 201u);
    EXPECT_EQ(menu.back().commandId, CLangManager::kLastLanguageCommand);
}

TEST_F(LangManagerTest, SwitchFromTheMenu_AppliesAtTheNextStart)
{
    WriteCatalogue(kThreeLanguages);
    {
        const auto manager = Start();
        // Passing false changes the stored choice but loads no table: the index becomes 1 while
        // the texts stay English until the next start.
        manager->SetLanguageByIndex(1, false);
        manager->SetLanguageByIndex(7, false);  // outside the catalogue: nothing
        EXPECT_FALSE(manager->HasTable());
        EXPECT_EQ(manager->GetCurrentIndex(), 1);
    }  // the destructor stores the choice
    EXPECT_EQ(profile.GetString("", "Lang.name"), "Français");
    EXPECT_TRUE(Start()->HasTable());
}

TEST_F(LangManagerTest, FormatString_UsesTheTranslationOnlyWhenItsConversionsMatch)
{
    test::WriteLanguageFile(data.path(), "Languages.xml",
                            "<languages><lang elname=\"Bad\" ltransdatas=\"bad.lng\"/>"
                            "<lang elname=\"Good\" ltransdatas=\"good.lng\"/></languages>");
    // The text has a single %s, which the %d and %n of this translation do not match, so the
    // English text is used. The doubled backslashes put \" and \n into the file as escapes, which
    // the reader must undo for the key to match.
    test::WriteLanguageFile(data.path(), "bad.lng",
                            test::Utf16Le(u"\"Failed to open \\\"%s\\\"\\nThe file does not exist or is not "
                                          u"accessible.\"=\"Echec %d %n\"\r\n"));
    test::WriteLanguageFile(data.path(), "good.lng",
                            test::Utf16Le(u"\"Failed to open \\\"%s\\\"\\nThe file does not exist or is not "
                                          u"accessible.\"=\"Echec de « %s »\"\r\n"));
    profile.SetString("", "Lang.name", "Bad");
    EXPECT_EQ(Start()->FormatString(62109, {"/tmp/a b.swf"}),
              u"Failed to open \"/tmp/a b.swf\"\nThe file does not exist or is not accessible.");
    profile.SetString("", "Lang.name", "Good");
    EXPECT_EQ(Start()->FormatString(62109, {"/tmp/a b.swf"}), u"Echec de « /tmp/a b.swf »");
}

TEST(LangManagerProcessWide, LoadLangStringAndTranslateText_UseTheDataFolder)
{
    test::ScratchDir data;
    test::WriteLanguageFile(data.path(), "Languages.xml",
                            "<languages fixlang=\"Français\"><lang elname=\"Français\" ltransdatas=\"fr.lng\"/></languages>");
    test::WriteLanguageFile(data.path(), "fr.lng", kFrench);
    const test::ScopedEnv dataDir("KORVEX_DATA_DIR", data.path().string());
    // Drops a manager that an earlier use may have left, so the next call builds one from the
    // folder named in KORVEX_DATA_DIR.
    FreeLangManager();

    std::u16string text = u"unchanged";
    LoadLangString(text, 57344);
    EXPECT_EQ(text, u"Korvex FR");
    text = u"Save &As...";
    LoadLangString(text, 65000);  // no such id: the text is kept, and translated
    EXPECT_EQ(text, u"Enregistrer &sous...");
    // A text without a translation is stored unchanged and replaces the previous content.
    TranslateText(text, u"Not listed");
    EXPECT_EQ(text, u"Not listed");
    EXPECT_EQ(InitLangManagerFromLocale().Current().name, "Français");
    // Frees the manager before the variable and the scratch folder go away, so later tests do not
    // get one built on them.
    FreeLangManager();
}

} // namespace

} // namespace kvx
