// The hidden developer test dialog, reached with Ctrl+Alt+Shift+F12 and a
// password. Its import checks arrive with the export subsystem; until then it
// is an empty modeless window.
#pragma once

#include "appui/kx_dialog.h"

class CDlgTestImport : public KxDialog {
public:
    CDlgTestImport();
    // Open or not, it never keeps the program running.
    bool ShouldPreventAppExit() const override { return false; }
};

// The one test dialog, made on first call.
CDlgTestImport& GetTestImportDlg();
// Deletes it (at exit).
void ReleaseTestImportDlg();
// Whether a test dialog exists.
bool HasTestImportDlg();

// Asks for the password and shows the test dialog when it is the one in the
// "Options"/"DeveloperTestPassword" setting; anything else does nothing.
void RunDeveloperTest();
