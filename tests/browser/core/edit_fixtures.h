// A resource tree over the tree fixtures' ResourceMovie for the pending-edit
// and save tests, with the replacement files they choose.
#pragma once

#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "support/fixtures.h"
#include "support/image_files.h"
#include "support/recording_views.h"
#include "tree_fixtures.h"

#include <fstream>
#include <string>

namespace kvx {

namespace test {

// A small vector replacement: a red square of 10 by 10 in a 20 by 20 picture.
inline constexpr char kSquareSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
    "<rect x='2' y='2' width='10' height='10' fill='#ff0000'/></svg>";

// The views are attached before the movie is opened, so they are there for anything the opening
// reports.
struct EditedTree {
    EditedTree()
    {
        tree.SetSelectionViews(&views);
        moviePath = WriteMovie(scratch, "movie.swf", ResourceMovie());
        tree.OpenFile(moviePath, false);
    }
    ~EditedTree()
    {
        // The destructor body runs while the members still exist: the tree lets go of the views,
        // then the parser is deleted.
        tree.SetSelectionViews(nullptr);
        DeleteSwfParser();
    }
    kvx::TreeItemId Category(kvx::TreeCategory category) const { return tree.GetCategoryItem(category); }
    // The n-th item of a category.
    kvx::TreeItemId ItemOf(kvx::TreeCategory category, size_t index) const
    {
        // An index past the last item throws, which fails the test instead of reading beyond the
        // list.
        return tree.GetChildren(Category(category)).at(index);
    }
    // Throws when the item holds something other than a tag.
    CSWFTag* RecordOf(kvx::TreeItemId item) const { return std::get<CSWFTag*>(tree.GetItemData(item)); }
    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (scratch / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Png() const
    {
        const auto bytes = ImageFixture("rgb-8.png");
        return WriteFile("new.png", std::string(bytes.begin(), bytes.end()));
    }

    ScratchDir scratch;
    RecordingHost host;
    RecordingViews views;
    // Declared after the host it is built on, and so destroyed before it.
    kvx::CResourceTree tree{host};
    std::string moviePath;
};

} // namespace test

} // namespace kvx
