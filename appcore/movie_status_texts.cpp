/*
 * Builds the status bar's texts from translated labels and values. Labels come from the string
 * table by id or, through Translated, from a literal English text; each call asks the language
 * manager anew, so a text built earlier does not follow a language change.
 */
#include "appcore/movie_status_texts.h"

#include "appcore/lang_manager.h"
#include "util/utf.h"

#include <cmath>

namespace kvx {

namespace {

constexpr unsigned kFileVersion = 217;
constexpr unsigned kFrameRate = 223;
constexpr unsigned kUnknown = 253;
constexpr unsigned kVideoSize = 315;

std::u16string Translated(std::u16string_view english)
{
    std::u16string text;
    TranslateText(text, english);
    return text;
}

std::u16string Number(long long value) { return NativeUtf8ToWide(std::to_string(value)); }

} // namespace

MovieStatusTexts NoMovieStatusTexts()
{
    return {LangString(kFileVersion) + u": " + Translated(u"None"), LangString(kFrameRate) + u": 0 fps"};
}

MovieStatusTexts SwfStatusTexts(int version, double frameRate)
{
    // Converting an infinite or NaN rate to an integer is undefined, so such a rate shows as 0;
    // 23.976 shows as 23.
    const long long rate = std::isfinite(frameRate) ? static_cast<long long>(std::trunc(frameRate)) : 0;
    return {LangString(kFileVersion) + u": " + Number(version) + u".0",
            LangString(kFrameRate) + u": " + Number(rate) + u" fps"};
}

MovieStatusTexts VideoStatusTexts(bool flv)
{
    // A video reuses the two fields by position: fileVersion carries the file type and frameRate
    // the size.
    return {Translated(u"File Type") + u": " + (flv ? u"FLV" : u"F4V"),
            LangString(kVideoSize) + u": " + LangString(kUnknown)};
}

std::u16string VideoSizeStatusText(const std::string& width, const std::string& height)
{
    const std::u16string size = height.empty() ? LangString(kUnknown) : NativeUtf8ToWide(width + "x" + height);
    return LangString(kVideoSize) + u": " + size;
}

} // namespace kvx
