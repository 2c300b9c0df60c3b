#include "script/code_formatter.h"

#include "util/string_util.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace kvx {

namespace {

// Indexed by colour kind.
constexpr std::string_view kOpeningTags[] = {
    "<span class=\"blue\">",
    "<span class=\"grey\">",
    "<span class=\"brown\">",
};
constexpr std::string_view kClosingTag = "</span>";
// Tag kinds beside the opening ones, indexed alike.
constexpr size_t kClosing = std::size(kOpeningTags);
constexpr size_t kNone = kClosing + 1;

std::mutex gInstanceMutex;
std::unique_ptr<CCodeFormatter> gInstance;
// The instance once made: every piece of every written text asks for it, so
// asking takes no lock.
std::atomic<CCodeFormatter*> gMadeInstance{nullptr};

// -1 when no scope is open on this thread, else a FormatMode value.
thread_local int tScopeMode = -1;

// Calls piece(text) for each run of text between the colour tags
// StripColorSpans takes out, in order, until piece returns false. Without
// allocating: a prefix check runs on every statement of an HTML page.
template <class Piece>
void ForEachShownPiece(std::string_view text, Piece piece)
{
    // The kind of the colour tag at pos: an opening kind, kClosing, or kNone.
    const auto tagAt = [text](size_t pos) {
        const std::string_view rest = text.substr(pos);
        if (rest.starts_with(kClosingTag)) return kClosing;
        for (size_t kind = 0; kind < std::size(kOpeningTags); ++kind)
            if (rest.starts_with(kOpeningTags[kind])) return kind;
        return kNone;
    };
    // None of the tags holds a second "<", so they never overlap.
    size_t counts[kNone] = {};
    for (size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos + 1))
        if (const size_t kind = tagAt(pos); kind != kNone) ++counts[kind];

    // Each removed closing tag takes one opening tag: blue ones first, then grey, then brown.
    size_t pairs = std::min(counts[0] + counts[1] + counts[2], counts[kClosing]);
    size_t quota[kNone] = {};
    quota[kClosing] = pairs;
    for (size_t kind = 0; kind < kClosing; ++kind) {
        quota[kind] = std::min(counts[kind], pairs);
        pairs -= quota[kind];
    }
    size_t from = 0;
    for (size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos + 1)) {
        const size_t kind = tagAt(pos);
        if (kind == kNone || quota[kind] == 0) continue;
        --quota[kind];
        if (!piece(text.substr(from, pos - from))) return;
        from = pos + (kind == kClosing ? kClosingTag.size() : kOpeningTags[kind].size());
    }
    piece(text.substr(from));
}

} // namespace

CCodeFormatter::CCodeFormatter() { BuildStyleHead(); }

CCodeFormatter* CCodeFormatter::GetInstance()
{
    if (CCodeFormatter* made = gMadeInstance.load(std::memory_order_acquire)) return made;
    std::lock_guard lock(gInstanceMutex);
    if (!gInstance) {
        gInstance.reset(new CCodeFormatter());
        gMadeInstance.store(gInstance.get(), std::memory_order_release);
    }
    return gInstance.get();
}

void CCodeFormatter::ReleaseInstance()
{
    std::lock_guard lock(gInstanceMutex);
    gMadeInstance.store(nullptr, std::memory_order_release);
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
    std::string out;
    out.reserve(text.size());
    ForEachShownPiece(text, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

bool CCodeFormatter::ShownTextStartsWith(std::string_view text, std::string_view prefix) const
{
    if (text.starts_with(prefix)) return true;
    // Before the first tag the shown text is the text.
    const size_t differs = std::mismatch(text.begin(), text.end(), prefix.begin(), prefix.end()).first - text.begin();
    if (!IsHtmlMode() || text.find('<') > differs) return false;
    bool matches = true;
    ForEachShownPiece(text, [&prefix, &matches](std::string_view piece) {
        const size_t length = std::min(piece.size(), prefix.size());
        matches = piece.substr(0, length) == prefix.substr(0, length);
        prefix.remove_prefix(length);
        return matches && !prefix.empty();
    });
    return matches && prefix.empty();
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

FormatModeScope::FormatModeScope(FormatMode mode) : previous_(tScopeMode) { tScopeMode = static_cast<int>(mode); }

FormatModeScope::~FormatModeScope() { tScopeMode = previous_; }

} // namespace kvx
