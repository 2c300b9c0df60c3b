// What the main window opens at start: the last file, the last folder or a
// custom folder ("Options\General").
#pragma once

#include "appcore/profile_store.h"

#include <string>

namespace kvx {

class CStartupOptions {
public:
    enum class Choice { LastFile, LastFolder, CustomFolder };

    void Load(const kvx::ProfileStore& profile);
    void Save(kvx::ProfileStore& profile) const;

    // The options page stores one value per radio button: the selected
    // button's distance from that button, or -1 before it, so only the chosen
    // entry holds 0. Only 0 counts; a custom folder wins, and with no 0 at all
    // the last folder is opened.
    Choice GetChoice() const;
    void SetChoice(Choice choice);

    int openLastParsingFile = 0;
    int openLastBrowsingFolder = 1;
    int openCustomFolder = 1;
    std::string customFolderPath;  // UTF-8
};

// The process-wide record, loaded from the application profile on first use.
CStartupOptions& GetStartupOptions();
// Saves the record to the application profile and forgets it.
void ReleaseStartupOptions();

} // namespace kvx
