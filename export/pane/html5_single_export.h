// The single-movie HTML5 export dialog: an export folder (with its history),
// then the current movie as F/<base>/<base>.html with its player script,
// a question before replacing either, and an offer to open the folder.
#pragma once

#include "export/pane/html5_folder_dialog.h"

#include <string>

namespace kvx {
class CResourceTree;
}

namespace kvx {

class CDlgExportHTML5One : public CHtml5FolderDialog {
public:
    // The folder history.
    static constexpr const char* kHistorySection = "HTML5\\Single";
    static constexpr int kHistoryMax = 5;

    CDlgExportHTML5One(wxWindow* parent, kvx::CResourceTree& tree);

    // The data folder the writer takes "sprite.js" from; the program's by default.
    std::string dataFolder;

private:
    void ExportToFolder(const std::string& folder) override;
    // Writes the page on a worker behind the progress window; a cancelled
    // export writes nothing and says nothing.
    void ExportTo(const std::string& page);

    kvx::CResourceTree& tree_;
};

} // namespace kvx
