// The resource pane's Export Resources command, once the pane has found a
// parsed movie with checked resources: the dialog, then the export of the
// checked resources with the status bar's progress, inside one run of the
// overwrite prompt and with the folder watcher's notifications off, and
// the closing message that offers to open the folder. What it needs of the
// windows comes through ResourceExportUi, so it runs headless in tests.
#pragma once

#include "appcore/option_values.h"

#include "browser/core/resource_tree.h"
#include "export/core/resource_export_choices.h"

#include <string>

namespace kvx {

class OverwritePrompt;

class AuthoringWriters;
class CResourceTree;
class ProfileStore;
class ResourceTreeHost;
struct CheckedExportReport;

class ResourceExportUi {
public:
    virtual ~ResourceExportUi() = default;
    // The single-resource export dialog, modal; true for OK with the
    // choices filled in (formats, sprite frames, base path).
    virtual bool RunDialog(ResourceExportChoices& choices) = 0;
    // The closing message with its "Open the folder" button; true when the
    // user chose it.
    virtual bool ShowClosingMessage(const std::u16string& caption, const std::u16string& text,
                                    const std::u16string& openLabel) = 0;
    virtual void OpenFolder(const std::string& folder) = 0;
};

struct ResourceExportServices {
    ResourceTreeHost& host;
    AuthoringWriters& writers;
    ResourceExportUi& ui;
    OverwritePrompt* prompt = nullptr;  // the "File Already Exists" question; none overwrites
    ScriptTextOptions scripts;
};

// The layout of script files, as the ActionScript options give it.
ScriptTextOptions ScriptTextOptionsFrom(const ActionOptions& options);

// False when the dialog was cancelled; the report of the export otherwise.
bool RunResourceExport(CResourceTree& tree, ResourceExportServices& services, CheckedExportReport* report = nullptr);

} // namespace kvx
