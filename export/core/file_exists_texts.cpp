/*
 * Prepares the texts that describe a file already in the way: a translated message with its name,
 * and its size and date. MakeFileExistsTexts gathers them, using the two helpers for the values
 * read by stat.
 */
#include "export/core/file_exists_texts.h"

#include "appcore/display_helpers.h"
#include "appcore/lang_manager.h"
#include "appcore/safe_format.h"
#include "util/utf.h"

#include <sys/stat.h>

namespace kvx {

namespace {

constexpr char16_t kMessage[] = u"This folder already contains a file named '%s'.";

} // namespace

std::u16string ExistingFileSizeText(uint64_t bytes)
{
    return NativeUtf8ToWide(FormatNumberGrouped(double(RoundedKilobytes(bytes)), 0)) + u" KB";
}

std::u16string ExistingFileDateText(std::time_t time)
{
    std::tm local{};
    char text[128];
    // Empty when the time cannot be converted or strftime returns 0.
    if (!localtime_r(&time, &local) || std::strftime(text, sizeof text, "%Y-%m-%d, %H:%M:%S", &local) == 0) return {};
    return NativeUtf8ToWide(text);
}

FileExistsTexts MakeFileExistsTexts(const std::string& path)
{
    FileExistsTexts texts;
    const size_t slash = path.find_last_of('/');
    // "/a/b.swf" gives "b.swf"; a path without a slash is used whole.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::u16string format;
    TranslateText(format, kMessage);
    texts.message = SafeFormat(format, kMessage, {NativeUtf8ToWide(DisplayText(name))});
    struct stat st {};
    // When stat fails, size and date stay unset and the message still names the file.
    if (stat(path.c_str(), &st) == 0) {
        texts.size = ExistingFileSizeText(uint64_t(st.st_size));
        texts.date = ExistingFileDateText(st.st_mtime);
    }
    return texts;
}

} // namespace kvx
