// "Debug: Test Import", the hidden developer test reached with
// Ctrl+Alt+Shift+F12 and a password: runs the program's main paths (open
// and parse, FLA export, every script written) over the movies of a folder
// and logs each step.
#pragma once

#include "appui/kx_dialog.h"
#include "export/core/test_import_run.h"

#include <functional>
#include <memory>

class wxCheckBox;
class wxCheckListBox;
class wxSpinCtrl;
class wxTextCtrl;

namespace kvx {
class CResourceTree;
class ResourceTreeHost;
}

namespace kvx {

class CDlgTestImport : public KxDialog {
public:
    static constexpr int kList = 1000;
    static constexpr int kStart = 1003;
    static constexpr int kReload = 1002;
    static constexpr int kSelectAll = 1004;
    static constexpr int kDeselectAll = 1005;
    static constexpr int kSwfFolder = 1014;
    static constexpr int kFlaFolder = 1015;
    static constexpr int kScriptFolder = 1016;
    static constexpr int kIncludeSubFolders = 1071;
    static constexpr int kResourcePreview = 1323;
    static constexpr int kLoop = 1231;
    static constexpr int kExportFla = 1324;
    static constexpr int kExportScripts = 1325;
    static constexpr int kShowMovie = 1327;
    static constexpr int kLogFolder = 1331;

    CDlgTestImport();
    // Keeps the settings (the loop count excepted).
    ~CDlgTestImport() override;
    // Open or not, it never keeps the program running.
    bool ShouldPreventAppExit() const override { return false; }

    void Reload();
    void OnStart();
    bool IsRunning() const { return running_; }
    // What the last run gave (for the final message and the tests).
    const kvx::TestImportCounts& LastCounts() const { return last_; }

private:
    void InitControls() override;
    void ReadControls();
    void Browse(wxTextCtrl* edit, bool reload);
    std::vector<std::string> CheckedFiles() const;

    kvx::TestImportSettings settings_;
    wxTextCtrl* swfFolder_ = nullptr;
    wxTextCtrl* flaFolder_ = nullptr;
    wxTextCtrl* scriptFolder_ = nullptr;
    wxTextCtrl* logFolder_ = nullptr;
    wxCheckBox* includeSub_ = nullptr;
    wxCheckBox* resourcePreview_ = nullptr;
    wxCheckBox* exportFla_ = nullptr;
    wxCheckBox* exportScripts_ = nullptr;
    wxCheckBox* showMovie_ = nullptr;
    wxSpinCtrl* loop_ = nullptr;
    wxCheckListBox* list_ = nullptr;
    bool running_ = false;
    bool stop_ = false;
    kvx::TestImportCounts last_;
    // Used when the program's resource tree is not there (tests).
    std::unique_ptr<kvx::ResourceTreeHost> ownHost_;
    std::unique_ptr<kvx::CResourceTree> ownTree_;
};

// The one test dialog, made on first call.
CDlgTestImport& GetTestImportDlg();
// Deletes it (at exit).
void ReleaseTestImportDlg();
// Whether a test dialog exists.
bool HasTestImportDlg();

// The tree the test opens its movies in: the program's resource tree.
void SetTestImportTree(std::function<kvx::CResourceTree*()> tree);

// Asks for the password and shows the test dialog when it matches the record
// in "Options"/"DeveloperTestPassword" (a salted hash); without a record,
// or with anything else, it does nothing. There is no built-in password.
void RunDeveloperTest();

} // namespace kvx
