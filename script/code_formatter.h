// Makes decompiled text plain or coloured HTML.
//
// Texts are coloured when a token is built, so the mode that applies is the
// one in force on the building thread: a kvx::FormatModeScope when one is
// open there, otherwise the process default set by SetHtmlMode. In HTML mode
// every text taken from a movie goes through EscapeHtml before it joins a
// statement, so the page shows exactly what plain mode shows.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// The kind argument of CCodeFormatter::Colorize; any other value counts as a keyword.
namespace kvx {

enum CodeColorKind : int {
    CK_KEYWORD = 0,
    CK_COMMENT = 1,
    CK_STRING = 2,
};

class CCodeFormatter {
public:
    // The process-wide instance, made on first use in plain mode.
    static CCodeFormatter* GetInstance();
    // Destroys the instance; the next GetInstance makes a fresh one.
    static void ReleaseInstance();

    // Sets the process default: HTML exactly when mode is 1. Returns the new default.
    bool SetHtmlMode(int mode);
    // The mode in force on the calling thread.
    bool IsHtmlMode() const;

    // The token in its colour span in HTML mode; plain mode and empty text give the text.
    std::string Colorize(std::string_view text, int kind) const;
    // In HTML mode "&", "<" and ">" become entities.
    std::string EscapeHtml(std::string_view text) const;
    // The same escaping as EscapeHtml, under the name the ActionScript 3 string builder uses.
    std::string EscapeAngles(std::string_view text) const;
    // In HTML mode the text without its colour spans: as many opening tags
    // (blue ones first, then grey, then brown) as there are closing tags.
    // Entities stay, so the result is still HTML text.
    std::string StripColorSpans(std::string_view text) const;
    // Whether the text, its colour spans taken out in HTML mode, starts with prefix.
    bool ShownTextStartsWith(std::string_view text, std::string_view prefix) const;
    // In HTML mode the complete page around the already escaped code.
    std::string WrapHtmlPage(std::string_view code) const;
    // The page's text before and after the code (empty in plain mode), for
    // writing a long page piece by piece.
    std::string HtmlPageHead() const;
    std::string HtmlPageTail() const;

    CCodeFormatter(const CCodeFormatter&) = delete;
    CCodeFormatter& operator=(const CCodeFormatter&) = delete;

private:
    CCodeFormatter();
    void BuildStyleHead();

    std::string styleHead_;
    std::atomic<bool> htmlMode_{false};
};

enum class FormatMode : uint8_t { kPlain, kHtml };

// Fixes the formatter's mode for every text built on this thread while the
// scope lives, whatever the process default says; scopes nest. A render
// opens one so that a worker and the user interface never mix modes.
class FormatModeScope {
public:
    explicit FormatModeScope(FormatMode mode);
    ~FormatModeScope();
    FormatModeScope(const FormatModeScope&) = delete;
    FormatModeScope& operator=(const FormatModeScope&) = delete;

private:
    int previous_;
};

} // namespace kvx
