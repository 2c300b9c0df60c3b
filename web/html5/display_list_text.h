// The display lists of an HTML5 page kept as printed text while the rest of
// the document is a JSON tree: a tree node per placement and frame costs many
// times its printed text, and a long movie places hundreds of objects on
// thousands of frames. The page's data is printed as jsoncpp's styled
// writer prints the whole tree, each list spliced in where the tree holds
// its placeholder.
#pragma once

#include <json/json.h>

#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class DisplayListText {
public:
    // The entry as the styled writer prints it alone, added to the frame under way.
    void Add(const Json::Value& entry);
    void EndFrame();

private:
    friend void AppendPageData(std::string& out, const Json::Value& root, std::vector<DisplayListText>& lists,
                               std::string_view after);

    // Each frame's entries, each printed from "{" to "}" at the line start
    // and ending with a line feed.
    std::vector<std::string> frames_;
    std::string current_;
};

// What a container holds in the tree in place of list `index` of the lists
// given to AppendPageData.
Json::Value DisplayListPlaceholder(size_t index);

// Appends root printed by the styled writer with each placeholder replaced
// by its list, made safe to stand inside a script element, and then `after`.
// `out` grows once, to its final size; each frame's text is released once
// copied, so the page and the lists never both hold it.
void AppendPageData(std::string& out, const Json::Value& root, std::vector<DisplayListText>& lists,
                    std::string_view after = {});

} // namespace kvx
