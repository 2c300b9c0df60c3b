/*
 * Checks the application's title, its product data and its folders. Titles are built from a
 * version, product data is read from product.ini in a given folder, and folder paths come from
 * environment variables or from the running program's own path. The title is also part of the
 * profile's file name, so changing how it is built changes which settings file is used.
 */
#include "appcore/app_folders.h"
#include "appcore/app_identity.h"

#include "support/fixtures.h"
#include "support/user_folders.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(AppTitle, FollowsTheVersionAndThePrivateBuild)
{
    struct Case {
        kvx::AppVersion version;
        const char* title;
    };
    // The fourth field decides the form. With "4642" and a third number of 0, the build takes that
    // number's place: 7.1.4642. With "beta" and a 3, both are kept: 7.1.3.beta. A third number of
    // 0 without build text is left out: 7.1.
    const Case cases[] = {
        {{7, 1, 0, "4642"}, "Vantrel Korvex 7.1.4642"},
        {{7, 1, 3, ""}, "Vantrel Korvex 7.1.3"},
        {{7, 1, 0, ""}, "Vantrel Korvex 7.1"},
        {{7, 1, 3, "beta"}, "Vantrel Korvex 7.1.3.beta"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildAppTitle(c.version), c.title);
}

TEST(AppTitle, OfThisBuild_IsNeverEmptyAndNamesTheProfile)
{
    const std::string title = BuildAppTitle();
    EXPECT_TRUE(title.starts_with("Vantrel Korvex ")) << title;
    EXPECT_TRUE(kvx::ProfilePath().ends_with("/Bramwick/" + title + ".ini")) << kvx::ProfilePath();
}

TEST(AppIdentity, ProductUrlEndsWithAFullStop)
{
    const std::string url = GetProductUrlText();
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_TRUE(url.ends_with(".")) << url;
}

TEST(ProductInfo, IsReadFromTheDataFolder)
{
    test::ScratchDir dir;
    std::ofstream(dir / "product.ini") << "\"Product ID\"=\"KVX\"\n\"Template ID\"=\"7\"\n\"Version\"=\"7.1\"\n"
                                           "\"Build\"=\"4642\"\n\"Language ID\"=\"0409\"\n";
    const kvx::ProductInfo info = kvx::ReadProductInfo(dir.path().string());
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.productId, "KVX");
    EXPECT_EQ(info.templateId, "7");
    EXPECT_EQ(info.version, "7.1");
    EXPECT_EQ(info.build, "4642");
    EXPECT_EQ(info.languageId, "0409");
}

TEST(ProductInfo, MissingFileOrValue_IsNotValid)
{
    test::ScratchDir dir;
    EXPECT_FALSE(kvx::ReadProductInfo(dir.path().string()).valid);
    // Build is present but empty, and that is enough to make the result invalid, just as a missing
    // file does.
    std::ofstream(dir / "product.ini") << "\"Product ID\"=\"KVX\"\n\"Template ID\"=\"7\"\n\"Version\"=\"7.1\"\n"
                                           "\"Build\"=\"\"\n\"Language ID\"=\"0409\"\n";
    EXPECT_FALSE(kvx::ReadProductInfo(dir.path().string()).valid);
}

TEST(ProductInfo, OfTheBuildTree_IsValid)
{
    // With no value the variable is unset, so an override in the environment of whoever runs the
    // tests cannot redirect DataFolder().
    const test::ScopedEnv data("KORVEX_DATA_DIR", std::nullopt);
    EXPECT_TRUE(kvx::ReadProductInfo(kvx::DataFolder()).valid) << kvx::DataFolder();
}

TEST(AppFolders, FollowTheXdgVariables)
{
    const test::ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    const test::ScopedEnv state("XDG_STATE_HOME", "/st");
    const test::ScopedEnv data("XDG_DATA_HOME", "/dat");
    // The config and state folders get a subfolder of their own, while the local data folder is
    // the variable's bare value.
    EXPECT_EQ(kvx::ConfigFolder(), "/cfg/Bramwick");
    EXPECT_EQ(kvx::StateFolder(), "/st/korvex");
    EXPECT_EQ(kvx::LocalDataFolder(), "/dat");
}

TEST(AppFolders, UnsetOrRelativeXdgVariables_FallBackToTheHomeFolder)
{
    const test::ScopedEnv home("HOME", "/home/someone");
    // A relative value counts as unset: "relative/cfg" is ignored and .config under HOME is used.
    const test::ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
    const test::ScopedEnv state("XDG_STATE_HOME", std::nullopt);
    const test::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(kvx::ConfigFolder(), "/home/someone/.config/Bramwick");
    EXPECT_EQ(kvx::StateFolder(), "/home/someone/.local/state/korvex");
    EXPECT_EQ(kvx::LocalDataFolder(), "/home/someone/.local/share");
}

TEST(AppFolders, DataFolderOverride_AndTheProgramsOwnFolder)
{
    {
        const test::ScopedEnv data("KORVEX_DATA_DIR", "/opt/korvex-data");
        EXPECT_EQ(kvx::DataFolder(), "/opt/korvex-data");
    }
    const std::string exe = GetModuleFilePath();
    // Holds as long as the test program is called test_appcore; renaming it breaks this check.
    EXPECT_TRUE(exe.ends_with("/test_appcore")) << exe;
    // The + 1 keeps the final slash. ExecutableFolder() has none, so the next check adds it.
    EXPECT_EQ(GetModulePathTrimmed(), exe.substr(0, exe.rfind('/') + 1));
    EXPECT_EQ(kvx::ExecutableFolder() + "/", GetModulePathTrimmed());
}

} // namespace

} // namespace kvx
