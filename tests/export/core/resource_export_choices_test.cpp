/*
 * Checks the choices behind a resource export: the format each preset picks per category, the base
 * path built from folder and movie name, and the export folder kept in the profile. Formats are
 * indices into lists of text, so the presets are compared with those lists and with the writers
 * behind them.
 */
#include "appcore/profile_store.h"
#include "appcore/string_table.h"
#include "browser/core/checked_export.h"
#include "export/core/resource_export_choices.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


// A list has one entry per line with no newline after the last, so "a\nb" has one newline and two
// entries.
size_t LineCount(std::u16string_view text) { return size_t(std::count(text.begin(), text.end(), u'\n')) + 1; }

TEST(ResourcePresets, EveryPresetNamesAnEntryOfItsList_ThatHasAWriter)
{
    for (ResourcePreset preset : {ResourcePreset::Default, ResourcePreset::Fla, ResourcePreset::Swf}) {
        const kvx::ResourceFormats formats = kvx::PresetFormats(preset);
        // The same index selects the category, its row in the format table and its place in the
        // preset, so all three must keep one order.
        for (size_t i = 0; i < kvx::kTreeCategoryCount; ++i) {
            const auto list = kvx::EnglishString(kvx::kResourceFormatRows[i].listId);
            // ASSERT, because the text is dereferenced on the next line.
            ASSERT_TRUE(list) << i;
            // The conversion to size_t turns a negative index into a huge number, so it fails this
            // check too.
            EXPECT_LT(size_t(formats[i]), LineCount(*list)) << i;
            EXPECT_NE(kvx::CategoryWriter(TreeCategory(i), formats[i]), kvx::ResourceWriter::None) << i;
        }
    }
}

TEST(ResourcePresets, Fla_SetsShapeAndTextToFla_AndActionToActionScript)
{
    const kvx::ResourceFormats fla = kvx::PresetFormats(ResourcePreset::Fla);
    EXPECT_EQ(fla[size_t(TreeCategory::Shape)], 3);
    EXPECT_EQ(fla[size_t(TreeCategory::Text)], 3);
    EXPECT_EQ(fla[size_t(TreeCategory::Action)], 0);
    // The default preset is a value-initialised list, so changing the first entry of a format list
    // changes what it selects.
    EXPECT_EQ(kvx::PresetFormats(ResourcePreset::Default), kvx::ResourceFormats{});
    EXPECT_FALSE(kvx::SpriteFramesAllowed(kvx::PresetFormats(ResourcePreset::Default)[size_t(TreeCategory::Sprite)]));
    EXPECT_TRUE(kvx::SpriteFramesAllowed(kvx::PresetFormats(ResourcePreset::Swf)[size_t(TreeCategory::Sprite)]));
}

TEST(ResourceExportBasePath, IsTheFolderAndTheMovieWithoutItsExtension)
{
    struct Case {
        const char* folder;
        const char* movie;
        const char* base;
    };
    // A separator is added only where the folder does not end in one: "/" and "/d/out/" stay as
    // they are, "/d/out" gains one.
    for (const Case& c : {Case{"/", "clip.swf", "/clip"}, Case{"/d/out/", "clip.swf", "/d/out/clip"},
                          Case{"/d/out", "clip.swf", "/d/out/clip"}, Case{"/d/out", "clip", "/d/out/clip"},
                          Case{"/d/out", "a.b.swf", "/d/out/a.b"}})
        EXPECT_EQ(kvx::ResourceExportBasePath(c.folder, c.movie), c.base) << c.folder << " " << c.movie;
}

TEST(ResourceExportFolder, ComesFromTheProfile_ElseTheDocumentsFolder)
{
    kvx::ProfileStore profile;
    // The documents folder is only the fallback for a profile without a stored path.
    EXPECT_EQ(kvx::LoadResourceExportFolder(profile, "/home/u/Documents"), "/home/u/Documents");
    kvx::SaveResourceExportFolder(profile, "/d/out");
    EXPECT_EQ(profile.GetString("Single-Export", "Export Path"), "/d/out");
    EXPECT_EQ(kvx::LoadResourceExportFolder(profile, "/home/u/Documents"), "/d/out");
    // Blanks here include tabs and line ends, and a text of nothing else becomes empty.
    EXPECT_EQ(kvx::TrimBlanks(" \t/d/out \r\n"), "/d/out");
    EXPECT_EQ(kvx::TrimBlanks("  "), "");
}

} // namespace

} // namespace kvx
