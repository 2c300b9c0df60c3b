/*
 * Converts text between a process-wide legacy code page and UTF-16 through iconv, with UTF-8
 * reached by way of UTF-16. The page's name sits behind a mutex, while the descriptors belong to
 * each thread. A conversion first fetches the thread's converters, which compare their page with
 * the current setting and reopen if it differs, so a change takes effect at each thread's next
 * call. One loop then serves both directions, told how far to step over bad input and what to
 * write instead.
 */
#include "util/ansi.h"

#include "util/utf.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace kvx {

namespace {

// Naming the byte order makes the bytes match char16_t in memory and keeps iconv from writing a
// byte order mark.
constexpr const char* kWideEncoding = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

std::mutex& CodePageMutex()
{
    static std::mutex m;
    return m;
}

// The reference leads to shared state: hold CodePageMutex for as long as it is used.
// LegacyCodePage therefore returns a copy.
std::string& CodePageName()
{
    static std::string name = "WINDOWS-1252";
    return name;
}

// iconv descriptors are not shareable between threads; each thread keeps its
// own pair and reopens them when the setting changes.
struct Converters {
    std::string codePage;
    iconv_t toWide = reinterpret_cast<iconv_t>(-1);
    iconv_t fromWide = reinterpret_cast<iconv_t>(-1);

    ~Converters() { Close(); }
    void Close()
    {
        if (toWide != reinterpret_cast<iconv_t>(-1)) iconv_close(toWide);
        if (fromWide != reinterpret_cast<iconv_t>(-1)) iconv_close(fromWide);
        // Resetting both marks them as closed, so the destructor does not close them again after a
        // Refresh.
        toWide = fromWide = reinterpret_cast<iconv_t>(-1);
    }
    void Refresh()
    {
        const std::string wanted = LegacyCodePage();
        if (wanted == codePage && toWide != reinterpret_cast<iconv_t>(-1)) return;
        Close();
        codePage = wanted;
        toWide = iconv_open(kWideEncoding, codePage.c_str());
        fromWide = iconv_open(codePage.c_str(), kWideEncoding);
        // A name iconv does not know falls back to WINDOWS-1252, each direction on its own.
        // `codePage` keeps the wanted name, so later calls do not try it again.
        if (toWide == reinterpret_cast<iconv_t>(-1)) toWide = iconv_open(kWideEncoding, "WINDOWS-1252");
        if (fromWide == reinterpret_cast<iconv_t>(-1)) fromWide = iconv_open("WINDOWS-1252", kWideEncoding);
    }
};

Converters& ThreadConverters()
{
    thread_local Converters c;
    c.Refresh();
    return c;
}

// Runs iconv over the whole input; an input sequence it cannot convert is
// skipped by `badStep` bytes and replaced by `replacement` in the output.
std::string Convert(iconv_t cd, const char* data, size_t size, size_t badStep, std::string_view replacement)
{
    std::string out;
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    // Returns the descriptor to its initial shift state, since it is reused and an earlier text
    // may have left it in another.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // Comes before the error test because iconv may have converted a good prefix: in
        // WINDOWS-1252, 41 81 42 yields "A" first, then the replacement for 81, then "B".
        out.append(buffer, o - buffer);
        if (r != static_cast<size_t>(-1)) break;
        // Only the buffer was full; iconv has already moved `in` and `inLeft`, so the next round
        // resumes there.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (cut-off sequence): replace and step over it.
        out.append(replacement);
        const size_t step = std::min(badStep, inLeft);
        in += step;
        inLeft -= step;
    }
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    // With no input, iconv writes whatever a stateful encoding needs to return to its initial
    // state.
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buffer, o - buffer);
    return out;
}

} // namespace

void SetLegacyCodePage(std::string_view iconvName)
{
    std::lock_guard lock(CodePageMutex());
    CodePageName() = std::string(iconvName);
}

std::string LegacyCodePage()
{
    std::lock_guard lock(CodePageMutex());
    return CodePageName();
}

std::u16string AnsiToWide(std::string_view text)
{
    // Passed as raw bytes in host order, the same order as kWideEncoding.
    const char16_t question[] = {u'?'};
    const std::string bytes = Convert(ThreadConverters().toWide, text.data(), text.size(), 1,
                                      std::string_view(reinterpret_cast<const char*>(question), 2));
    return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
}

std::string WideToAnsi(std::u16string_view text)
{
    return Convert(ThreadConverters().fromWide, reinterpret_cast<const char*>(text.data()), text.size() * 2, 2, "?");
}

std::string AnsiToUtf8(std::string_view text) { return WideToUtf8String(AnsiToWide(text)); }

std::string Utf8ToAnsi(std::string_view text)
{
    auto wide = Utf8ToWide(text.data(), text.size());
    if (!wide) return std::string(text);
    return WideToAnsi(std::u16string_view(wide.get(), Utf16UnitCount(text.data(), text.size())));
}


char16_t AnsiFirstWideChar(std::string_view text)
{
    // The whole text is converted because its first character may take several bytes.
    const std::u16string wide = AnsiToWide(text);
    return wide.empty() ? 0 : wide[0];
}

} // namespace kvx
