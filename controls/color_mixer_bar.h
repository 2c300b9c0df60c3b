// The pane that hosts the line and fill style editor of the shape being
// edited: the editor fills the pane and hears the keys typed in it.
#pragma once

#include "controls/app_dockable_pane.h"
#include "controls/line_fill_style_editor.h"

#include <functional>

namespace kvx {

class CColorMixerBar : public CAppDockablePane {
public:
    static constexpr int kEditorId = 1124;
    // The tab look the pane gives its editor.
    static constexpr int kTabStyle3D = 1, kTabsOnTop = 0;

    // Makes the editor as a child of the pane with the given id.
    using EditorFactory = std::function<LineFillStyleEditor*(wxWindow* parent, int id)>;
    explicit CColorMixerBar(EditorFactory factory) : factory_(std::move(factory)) {}
    ~CColorMixerBar() override;

    bool CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                    int paneId) override;

    // The editor window, or null before the pane is created.
    LineFillStyleEditor* GetEditor() const { return editor_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    EditorFactory factory_;
    LineFillStyleEditor* editor_ = nullptr;
};

} // namespace kvx
