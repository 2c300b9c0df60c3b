#include "web/html5/display_list_text.h"

#include <malloc.h>
#include <string_view>

namespace kvx {

namespace {

// How the styled writer prints a list's placeholder member: the key, then
// the placeholder's text. A key in quotes followed by " : " cannot occur
// inside a printed string, whose quotes are escaped.
constexpr std::string_view kListKey = "\"ShowFrame\" : ";
constexpr std::string_view kPlaceholderQuote = "\"\\u0001";
constexpr size_t kIndentStep = 3;
// Freed frame texts lie in the heap, where the page cannot reuse them: every
// so many bytes freed, the heap gives its free pages back.
constexpr size_t kTrimEvery = 32u << 20;

// Movie texts inside the JSON must not end the script element or open a
// comment there: "<" only appears inside JSON strings, where "<\/" and
// "\u003c" read back as the same text. A string never spans two pieces.
template <typename Sink>
void PutScriptSafe(std::string_view json, Sink& put)
{
    size_t run = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        if (json[i] != '<') continue;
        const bool comment = json.compare(i, 4, "<!--") == 0;
        const bool closing = i + 1 < json.size() && json[i + 1] == '/';
        if (!comment && !closing) continue;
        put(json.substr(run, i - run));
        put(comment ? std::string_view("\\u003c") : std::string_view("<\\"));
        run = i + 1;
    }
    put(json.substr(run));
}

// The list as the styled writer prints an array of objects that is the
// value of a member indented by `memberIndent` blanks.
template <typename Sink>
void PutList(std::vector<std::string>& frames, size_t memberIndent, bool release, Sink& put)
{
    bool any = false;
    for (const std::string& frame : frames) any = any || !frame.empty();
    if (!any) {
        put("[]");
        return;
    }
    const std::string prefix(memberIndent + kIndentStep, ' ');
    put("[");
    bool first = true;
    size_t freed = 0;
    for (std::string& frame : frames) {
        const std::string_view text = frame;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            if (line == "{" && !first) put(",");
            first = false;
            put("\n");
            put(prefix);
            PutScriptSafe(line, put);
            start = end + 1;
        }
        if (!release) continue;
        freed += frame.capacity();
        std::string().swap(frame);
        if (freed < kTrimEvery) continue;
        malloc_trim(0);
        freed = 0;
    }
    put("\n");
    put(std::string_view(prefix).substr(kIndentStep));
    put("]");
}

template <typename Sink>
void PutPageData(std::string_view text, const std::vector<std::vector<std::string>*>& lists, bool release,
                 Sink& put)
{
    const std::string start = std::string(kListKey) + std::string(kPlaceholderQuote);
    size_t at = 0;
    for (;;) {
        const size_t found = text.find(start, at);
        if (found == std::string_view::npos) break;
        const size_t digits = found + start.size();
        const size_t close = text.find('"', digits);
        if (close == std::string_view::npos) break;
        size_t index = 0;
        for (size_t i = digits; i < close; ++i) index = index * 10 + size_t(text[i] - '0');
        const size_t lineStart = text.rfind('\n', found);
        const size_t memberIndent = found - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
        PutScriptSafe(text.substr(at, found + kListKey.size() - at), put);
        if (index < lists.size()) PutList(*lists[index], memberIndent, release, put);
        at = close + 1;
    }
    PutScriptSafe(text.substr(at), put);
}

} // namespace

void DisplayListText::Add(const Json::Value& entry)
{
    Json::StyledWriter writer;
    current_ += writer.write(entry);
}

void DisplayListText::EndFrame()
{
    current_.shrink_to_fit();
    frames_.push_back(std::move(current_));
    current_.clear();
}

Json::Value DisplayListPlaceholder(size_t index) { return Json::Value("\x01" + std::to_string(index)); }

void AppendPageData(std::string& out, const Json::Value& root, std::vector<DisplayListText>& lists,
                    std::string_view after)
{
    Json::StyledWriter writer;
    const std::string text = writer.write(root);
    std::vector<std::vector<std::string>*> frames;
    for (DisplayListText& list : lists) {
        if (!list.current_.empty()) list.EndFrame();
        frames.push_back(&list.frames_);
    }
    // Counted first, so the page is made once at its size.
    size_t size = 0;
    auto count = [&size](std::string_view piece) { size += piece.size(); };
    PutPageData(text, frames, false, count);
    out.reserve(out.size() + size + after.size());
    auto append = [&out](std::string_view piece) { out += piece; };
    PutPageData(text, frames, true, append);
    out += after;
}

} // namespace kvx
