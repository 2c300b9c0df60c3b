// The main window's commands: the number each has in the program, which
// names its text in the string table, and the window id wx knows it by.
// wx takes menu ids below 32767 only, so a number from 32768 on is used less
// 20000 (as the resource pane uses its own, so that an export command of the
// frame is the very command the pane answers), a number below 1000 plus
// 31000 (clear of the ids of the panes' own controls, whose update events
// reach the frame too), the languages as they are; the favourites, the recent
// files, the folder refresh and the extractor tool are the explorer's own
// commands, and the framework's commands wx's stock ones.
#pragma once

#include "explorer/pane/explorer_commands.h"

#include <wx/defs.h>

namespace kvx {

namespace frame_command {

enum Number : unsigned {
    // Panes and layout.
    kExplorerBar = 32771,
    kExportBar = 32772,
    kInformation = 32822,
    kPropertiesBar = 60,
    kResetAllBars = 32824,
    // The preview's player.
    kZoomIn = 32775,
    kZoomOut = 32776,
    kPlay = 32777,
    kStop = 32778,
    kQualityLow = 32779,
    kQualityMedium = 32780,
    kQualityHigh = 32781,
    kShowAll = 32782,
    kBackgroundColor = 32786,
    kSnapshotToFile = 102,
    kSnapshotToClipboard = 103,
    // Script views.
    kSourceCode = 156,
    kPCode = 157,
    kRawData = 158,
    kChangeMode = 32831,
    kActionScriptOptions = 109,
    kWholeWord = 110,
    kIgnoreCase = 111,
    kSearchUp = 112,
    kSearchCurrent = 113,
    kSearchAll = 136,
    // Opening files and folders.
    kGoToPath = 106,
    kQuickOpenList = 108,
    kRefreshFolders = 32784,
    kMovieInformation = 32788,
    kFavoriteFirst = 63001,
    kFavoriteLast = 63041,
    kRecentFirst = 63042,
    kRecentLast = 63082,
    // Exports.
    kExportFlaFlex = 32869,
    kExportResources = 32888,
    kExportHtml5 = 40051,
    kExportConfiguration = 139,
    kScanComponents = 32889,
    // Editing and saving.
    kEdit = 32890,
    kSave = 32891,
    kSaveAs = 32892,
    kDiscard = 32893,
    // Options, languages and looks.
    kGeneralOptions = 32821,
    kFirstLanguage = 11024,
    kLastLanguage = 11224,
    kFirstLook = 771,
    kLastLook = 779,
    // Help, updates and the movies of the data folder.
    kHelpTopics = 32818,
    kHelpFromFocus = 57670,
    kIntroMovie = 50010,
    kQuickStartGuide = 50011,
    kCheckForUpdates = 150,
    kUpdateSettings = 145,
    kAbout = 57664,
    kAboutLame = 32877,
    kExit = 57665,
    kDeveloperTest = 32864,
    kExtractor = 40023,
};

// The window id of a command number; wxID_NONE for a number the frame does not know.
constexpr int IdOf(unsigned number)
{
    if (number >= kFavoriteFirst && number <= kFavoriteLast)
        return explorer_command::kFavoriteFirst + int(number - kFavoriteFirst);
    if (number >= kRecentFirst && number <= kRecentLast)
        return explorer_command::kRecentFirst + int(number - kRecentFirst);
    switch (number) {
    case kRefreshFolders: return explorer_command::kRefresh;
    case kExtractor: return explorer_command::kExtractor;
    case kAbout: return wxID_ABOUT;
    case kExit: return wxID_EXIT;
    case kHelpFromFocus: return wxID_HELP;
    default: break;
    }
    if (number < 1000) return 31000 + int(number);
    if (number >= kFirstLanguage && number <= kLastLanguage) return int(number);
    if (number >= 32768 && number < 52768) return int(number) - 20000;
    return wxID_NONE;
}

} // namespace frame_command

} // namespace kvx
