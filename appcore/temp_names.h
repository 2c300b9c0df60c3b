// Names of temporary files and folders. By default they lie in the program's
// private temporary folder (util/temp_folder.h), which no other user can
// enter, so a name handed out before its file exists cannot be taken over.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

// The full name folder/prefix<n>.extension for the first n from 0 at which
// nothing exists (defaults: the private temporary folder, "~", "tmp"). The
// file is not made. Every name handed out is remembered and its file deleted
// when the process exits. Empty when there is no private folder.
std::string MakeUniqueFileName(std::string_view folder = {}, std::string_view prefix = {},
                               std::string_view extension = {});

// The name base/<n>/ (trailing slash) for the first n from 0 at which nothing
// exists, the base being the private temporary folder by default; the folder
// is made when `create`. Its owner deletes it. Empty when there is no base.
std::string MakeTempSubFolder(bool create, std::string_view baseFolder = {});

} // namespace kvx
