// The page's data with its display lists kept as text prints exactly as the
// styled writer prints the whole tree, made safe for a script element.
#include "web/html5/display_list_text.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

Json::Value Entry(int depth, const std::string& name)
{
    Json::Value entry(Json::objectValue);
    entry["type"] = 26;
    entry["depth"] = depth;
    entry["name"] = name;
    entry["matrix"] = "1,0,0,1,0,0";
    Json::Value cxform(Json::objectValue);
    cxform["RedMultTerm"] = 256;
    entry["cxform"] = cxform;
    return entry;
}

Json::Value FrameEnd()
{
    Json::Value end(Json::objectValue);
    end["type"] = 1;
    return end;
}

std::string ScriptSafe(const std::string& json)
{
    std::string safe;
    for (size_t i = 0; i < json.size(); ++i) {
        if (json.compare(i, 4, "<!--") == 0)
            safe += "\\u003c";
        else if (json.compare(i, 2, "</") == 0)
            safe += "<\\";
        else
            safe += json[i];
    }
    return safe;
}

TEST(DisplayListText, PrintsAsTheStyledWriterPrintsTheWholeTree)
{
    // Frames of entries as a movie's main timeline and a sprite in the
    // definitions list hold them, an empty list, and texts that could end
    // the script element or open a comment.
    const std::vector<std::vector<Json::Value>> mainFrames = {
        {Entry(1, "a</script><script>"), Entry(2, "b"), FrameEnd()}, {FrameEnd()}, {Entry(3, "<!-- c"), FrameEnd()}};
    const std::vector<std::vector<Json::Value>> spriteFrames = {{Entry(1, "inner"), FrameEnd()}};

    Json::Value whole(Json::objectValue), spliced(Json::objectValue);
    std::vector<DisplayListText> lists;
    const auto addList = [&lists](Json::Value& wholeContainer, Json::Value& splicedContainer,
                                  const std::vector<std::vector<Json::Value>>& frames) {
        wholeContainer["type"] = splicedContainer["type"] = 39;
        wholeContainer["ShowFrame"] = Json::Value(Json::arrayValue);
        DisplayListText list;
        for (const auto& frame : frames) {
            for (const Json::Value& entry : frame) {
                wholeContainer["ShowFrame"].append(entry);
                list.Add(entry);
            }
            list.EndFrame();
        }
        splicedContainer["ShowFrame"] = DisplayListPlaceholder(lists.size());
        lists.push_back(std::move(list));
    };
    whole["FrameRate"] = spliced["FrameRate"] = 24.5;
    whole["tags"] = spliced["tags"] = Json::Value(Json::arrayValue);
    Json::Value wholeSprite(Json::objectValue), splicedSprite(Json::objectValue);
    wholeSprite["id"] = splicedSprite["id"] = 4;
    addList(wholeSprite, splicedSprite, spriteFrames);
    whole["tags"].append(wholeSprite);
    spliced["tags"].append(splicedSprite);
    Json::Value wholeEmpty(Json::objectValue), splicedEmpty(Json::objectValue);
    addList(wholeEmpty, splicedEmpty, {{}, {}});
    whole["tags"].append(wholeEmpty);
    spliced["tags"].append(splicedEmpty);
    Json::Value wholeMain(Json::objectValue), splicedMain(Json::objectValue);
    addList(wholeMain, splicedMain, mainFrames);
    whole["MainFrame"] = wholeMain;
    spliced["MainFrame"] = splicedMain;

    std::string page = "var data =";
    AppendPageData(page, spliced, lists);
    Json::StyledWriter writer;
    EXPECT_EQ(page, "var data =" + ScriptSafe(writer.write(whole)));
}

} // namespace

} // namespace kvx
