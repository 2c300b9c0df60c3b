// The explorer's commands: their window ids (wx keeps ids below 32767, where
// most of the program's command numbers are not) and their numbers, which
// name their texts in the string table.
#pragma once

#include <wx/defs.h>

namespace kvx {

namespace explorer_command {

inline constexpr int kBase = wxID_HIGHEST + 2000;

enum : int {
    kBack = kBase,          // 32874
    kForward,               // 32876
    kUp,                    // 59411
    kFavorites,             // 59412
    kAddToBatchPane,        // 61252
    kAddToBatchArrow,       // 143
    kRefresh,               // 32784
    kMyDocuments,           // 32810
    kInternetCache,         // 32811
    kDesktop,               // 32812
    kMyComputer,            // 32813
    kNetworkPlace,          // 32814
    kOpenFolder,            // 32842
    kExploreFolder,         // 32843
    kAddToBatch,            // 40016
    kAddToBatchWithFolders, // 40017
    kAddToFavorites,        // 40049
    kGridLines,             // 32809
    kFullRowSelect,         // 32808
    kOpenItem,              // 32847: a folder row is entered
    kPlayItem,              // 32848: a movie plays in the default application
    kExploreItem,           // 32845
    kCopyItem,              // 32852
    kDeleteItem,            // 32853
    kRenameItem,            // 32855
    kExtractor,             // 40023
    kMovieInformation,      // 32788
    kHome,                  // (none: the desktop's place beside Desktop and Documents)
    kLast = kHome,
};

// The favourite folders 63001 to 63041 and the recent files 63042 to 63082,
// each counted from the oldest entry of its list.
inline constexpr int kFavoriteFirst = kBase + 100;
inline constexpr int kFavoriteLast = kFavoriteFirst + 40;
inline constexpr int kRecentFirst = kBase + 150;
inline constexpr int kRecentLast = kRecentFirst + 40;

// The command's number in the program (its string's id); 0 for none.
unsigned CommandNumber(int id);

} // namespace explorer_command

} // namespace kvx
