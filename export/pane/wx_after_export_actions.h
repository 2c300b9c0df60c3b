// What follows a written document in the program: the success message with
// its "Open" button, and the document opened with its registered application.
#pragma once

#include "xfl/packing/xfl_packing.h"

namespace kvx {

class WxAfterExportActions : public kvx::AfterExportActions {
public:
    bool OpenFile(const std::string& path) override;
    bool ShowMessage(const std::string& caption, const std::string& text, const std::string& okLabel) override;
    void ShowError(const std::string& text) override;
};

} // namespace kvx
