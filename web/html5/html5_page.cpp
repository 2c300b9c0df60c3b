/*
 * Writes the finished page to disk and copies the player script beside it. The JSON data is set
 * inside a script element ahead of the one that loads the player, so the data exists when the
 * player runs. A failed page write returns false with a warning, while a successful one also sends
 * a one-line summary to the context.
 */
#include "web/html5/html5_writer.h"

#include "exportkit/export_context.h"
#include "util/file_io.h"
#include "web/html5/display_list_text.h"

#include <filesystem>

namespace kvx {

namespace {

// The largest player script copied; ours is a few dozen kilobytes.
constexpr uint64_t kMaxPlayerScriptBytes = 16u << 20;

std::string StyledText(const Json::Value& value)
{
    Json::StyledWriter writer;
    return writer.write(value);
}

} // namespace

bool CHtml5Writer::WriteHtmlPage(const Json::Value& root, const std::string& htmlPath, const std::string& scriptName)
{
    std::string page;
    page += "<!DOCTYPE HTML>\r\n";
    page += "<html>\r\n";
    page += "\t<head>\r\n";
    page += "\t\t<style>*{margin:0;padding:0;}</style>\r\n";
    page += "\t\t<meta charset=\"utf-8\" />\r\n";
    page += "\t\t<title></title>\r\n";
    page += "\t</head>\r\n";
    page += "\t<body style=\"overflow:hidden;\">\r\n";
    page += "\t\t<script>var data =";
    const std::string end = "\t\t</script>\r\n\t\t<script src=\"" + scriptName + "\"></script>\r\n\t</body>\r\n</html>";
    // The display lists are held as text outside root, so they are passed along with it and
    // dropped once the page text is made.
    AppendPageData(page, root, displayLists_, end);
    displayLists_.clear();
    // Made absolute first because a bare file name has no parent path; this way its folder is the
    // working directory.
    const std::filesystem::path folder = std::filesystem::absolute(htmlPath).parent_path();
    if (!EnsureFolderUtf8(folder.string()) || !WriteStringToFile(htmlPath, page, true)) {
        warnings_.push_back("cannot write the page " + htmlPath);
        return false;
    }

    Json::Value summary(Json::objectValue);
    summary["width"] = pageWidth_;
    summary["height"] = pageHeight_;
    std::string features;
    // The set is sorted, so the list is in rising order, and it is an empty string when nothing
    // was recorded.
    for (int32_t feature : unsupportedFeatures_) features += (features.empty() ? "" : ",") + std::to_string(feature);
    summary["notsupport"] = features;
    std::string line = StyledText(summary);
    // StyledWriter spreads the object over several lines, but the summary has to be a single one.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    if (context_.summary) context_.summary(line);
    return true;
}

// The file name is fixed here, so the script name given to WriteHtmlPage must also be "sprite.js"
// for the page to find its player.
bool CHtml5Writer::CopyHtml5PlayerScript(const std::string& htmlPath)
{
    const std::filesystem::path page(htmlPath);
    const std::string target = (page.parent_path() / "sprite.js").string();
    const std::string source = (std::filesystem::path(context_.dataFolder) / "sprite.js").string();
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(source, bytes, kMaxPlayerScriptBytes)) {
        warnings_.push_back("the player script " + source + " cannot be read; the page refers to a missing sprite.js");
        return false;
    }
    if (bytes.empty()) return true;
    if (!WriteBufferToFile(target, bytes.data(), bytes.size(), false)) {
        warnings_.push_back("cannot write the player script " + target);
        return false;
    }
    return true;
}

} // namespace kvx
