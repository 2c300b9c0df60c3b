#include "script/code_formatter.h"

#include "util/string_util.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Indexed by colour kind.
constexpr std::string_view kOpeningTags[] = {
    "<span class=\"blue\">",
    "<span class=\"grey\">",
    "<span class=\"brown\">",
};
constexpr std::string_view kClosingTag = "</span>";

std::mutex gInstanceMutex;
std::unique_ptr<CCodeFormatter> gInstance;

// -1 when no scope is open on this thread, else a FormatMode value.
thread_local int tScopeMode = -1;

} // namespace

CCodeFormatter::CCodeFormatter() { BuildStyleHead(); }

CCodeFormatter* CCodeFormatter::GetInstance()
{
    std::lock_guard lock(gInstanceMutex);
    if (!gInstance) gInstance.reset(new CCodeFormatter());
    return gInstance.get();
}

void CCodeFormatter::ReleaseInstance()
{
    std::lock_guard lock(gInstanceMutex);
    gInstance.reset();
}

void CCodeFormatter::BuildStyleHead()
{
    styleHead_ = "<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
                 "<style type=\"text/css\">\n";
    styleHead_ += ".blue{color:rgb(0,0,255);}\n";
    styleHead_ += ".grey{color:rgb(128,128,128);}\n";
    styleHead_ += ".brown{color:rgb(0,128,128);}\n";
    styleHead_ += "</style>\n</head>\n";
}

bool CCodeFormatter::SetHtmlMode(int mode)
{
    htmlMode_.store(mode == 1);
    return mode == 1;
}

bool CCodeFormatter::IsHtmlMode() const
{
    if (tScopeMode >= 0) return tScopeMode == static_cast<int>(kvx::FormatMode::kHtml);
    return htmlMode_.load();
}

std::string CCodeFormatter::Colorize(std::string_view text, int kind) const
{
    if (!IsHtmlMode() || text.empty()) return std::string(text);
    const std::string_view tag = kind == CK_COMMENT || kind == CK_STRING ? kOpeningTags[kind] : kOpeningTags[CK_KEYWORD];
    std::string out;
    out.reserve(tag.size() + text.size() + kClosingTag.size());
    out.append(tag).append(text).append(kClosingTag);
    return out;
}

std::string CCodeFormatter::EscapeHtml(std::string_view text) const
{
    return IsHtmlMode() ? EscapeMarkup(text) : std::string(text);
}

std::string CCodeFormatter::EscapeAngles(std::string_view text) const { return EscapeHtml(text); }

std::string CCodeFormatter::StripColorSpans(std::string_view text) const
{
    if (!IsHtmlMode()) return std::string(text);

    // One pass finds every tag; none of them holds a second "<", so they never overlap.
    std::vector<size_t> openers[std::size(kOpeningTags)];
    std::vector<size_t> closers;
    for (size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos + 1)) {
        const std::string_view rest = text.substr(pos);
        if (rest.starts_with(kClosingTag)) {
            closers.push_back(pos);
            continue;
        }
        for (size_t kind = 0; kind < std::size(kOpeningTags); ++kind)
            if (rest.starts_with(kOpeningTags[kind])) openers[kind].push_back(pos);
    }

    // Each removed closing tag takes one opening tag: blue ones first, then grey, then brown.
    size_t pairs = std::min(openers[0].size() + openers[1].size() + openers[2].size(), closers.size());
    std::vector<std::pair<size_t, size_t>> cuts; // position, length
    for (size_t i = 0; i < pairs; ++i) cuts.emplace_back(closers[i], kClosingTag.size());
    for (size_t kind = 0; kind < std::size(kOpeningTags) && pairs > 0; ++kind) {
        for (size_t i = 0; i < openers[kind].size() && pairs > 0; ++i, --pairs)
            cuts.emplace_back(openers[kind][i], kOpeningTags[kind].size());
    }
    std::sort(cuts.begin(), cuts.end());

    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (const auto& [pos, length] : cuts) {
        out.append(text.substr(from, pos - from));
        from = pos + length;
    }
    out.append(text.substr(from));
    return out;
}

std::string CCodeFormatter::WrapHtmlPage(std::string_view code) const
{
    std::string page = HtmlPageHead();
    page += code;
    page += HtmlPageTail();
    return page;
}

std::string CCodeFormatter::HtmlPageHead() const
{
    return IsHtmlMode() ? "<html>\n" + styleHead_ + "<body>\n<pre>\n" : std::string();
}

std::string CCodeFormatter::HtmlPageTail() const
{
    return IsHtmlMode() ? "</pre>\n</body>\n</html>\n" : std::string();
}

namespace kvx {

FormatModeScope::FormatModeScope(FormatMode mode) : previous_(tScopeMode) { tScopeMode = static_cast<int>(mode); }

FormatModeScope::~FormatModeScope() { tScopeMode = previous_; }

} // namespace kvx
