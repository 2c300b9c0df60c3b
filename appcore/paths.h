// Names and paths. Paths are the operating system's bytes, with "/" between
// their elements; UTF-8 is what the windows show, not a condition.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

// A name that is also valid on Windows, so that exported names stay
// portable: not empty, not "." or "..", and without NUL or any of
// \ / : * ? " < > |.
bool IsValidFileName(std::string_view name);

// An absolute path without NUL or other control characters.
bool IsValidPath(std::string_view path);

// The folder of the program's data (the HTML5 player script, languages,
// tools), without a trailing slash.
std::string GetApplicationFolder();

// The path without its last element: "/a/b.swf" gives "/a", "/a/b/" gives
// "/a/b", "/b.swf" gives "/" and "b.swf" gives "".
std::string GetFolderFromPath(std::string_view path);
// The last element: "/a/b.swf" gives "b.swf", "/a/b/" gives "b/".
std::string GetFileNameFromPath(std::string_view path);

// A name numbered by MakeNumberedName loses its number: "/x/clip[3].swf"
// gives "/x/clip.swf". Any other path ("/x/clip[].swf") comes back unchanged.
std::string StripNumberSuffix(std::string_view path);
// A path that exists (a dangling link too) becomes the first free
// "name[n].ext", n from 1, of its stripped form; a free path comes back as
// it is.
std::string MakeNumberedName(std::string_view path);

} // namespace kvx
