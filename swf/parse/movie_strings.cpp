/*
 * Makes movie strings UTF-8: from version 6 the bytes are copied unchanged, before that converted
 * from ANSI.
 */
#include "swf/parse/swf_base_parse.h"

#include "util/ansi.h"

namespace kvx {

std::string CSWFBaseParse::SwfStringToUtf8(std::string_view bytes) const
{
    if (version_ >= 6) return std::string(bytes);
    return AnsiToUtf8(bytes);
}

} // namespace kvx
