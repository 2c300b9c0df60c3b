// The text form of a profile file:
//
//   "Lang.name"="English"            values of the unnamed section come first
//   [Options\General]
//   "Open Last Parsing File"=int:0
//   "RecentFiles.hldData"=hex:61000A00
//
// Names and texts are quoted UTF-8 with the escapes \\ \" \n \r \t and \xHH
// (control characters and bytes that are not UTF-8). Lines starting with ";"
// or "#" are comments.
#pragma once

#include "appcore/profile_data.h"

#include <string>
#include <string_view>

namespace kvx {

// Reads what it can: a damaged line is skipped, the values of a damaged
// section header are skipped up to the next header, and everything else loads.
ProfileData ParseProfileText(std::string_view text);

std::string FormatProfileText(const ProfileData& data);

} // namespace kvx
