/*
 * Exercises dockable panes inside a real frame run by a PaneManager: the pane description given to
 * wxAUI, the layout queries, the colour mixer's hosted editor, and minimising to a toolbar and
 * back. Most tests share a fixture that docks three panes around a centre panel. Events are mostly
 * built by hand and passed straight to the handler, so each effect can be checked on the next line
 * without waiting for the event loop.
 */
#include "controls/app_dockable_pane.h"
#include "controls/color_mixer_bar.h"
#include "controls/pane_manager.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/frame.h>

namespace kvx {

namespace {

// An editor that records what the pane asks of it.
class RecordingEditor : public LineFillStyleEditor {
public:
    // Create runs in the constructor body, after the members below have got their initial values,
    // so nothing recorded during creation is wiped.
    RecordingEditor(wxWindow* parent, int id) { Create(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS); }
    void SetTabStyle(int, int, int windowStyle) override { this->windowStyle = windowStyle; }
    void SetDataView(wxWindow* view) override { dataView = view; ++dataViewCalls; }

    int windowStyle = 0;
    wxWindow* dataView = nullptr;
    // The count tells a view that was set and then cleared from one that was never set, as both
    // leave dataView null.
    int dataViewCalls = 0;
};

// The panes are raw pointers because wxWidgets owns them: CreatePane makes them children of the
// frame, which deletes them with itself. The manager is no window and stays with the fixture.
class DockablePane : public ::testing::Test {
protected:
    // Each pane needs its CreatePane call before AddPane, since the manager docks existing
    // windows. Nothing is laid out until Update, and Yield lets the pending show and size events
    // run before a test starts.
    DockablePane()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "panes", wxPoint(0, 0), wxSize(800, 600));
        manager = std::make_unique<kvx::PaneManager>(frame);
        left->CreatePane(frame, "Explorer", wxSize(250, 400), 0, 59433);
        bottom->CreatePane(frame, "Information", wxSize(400, 200), 0, 59435);
        mixer->CreatePane(frame, "Properties", wxSize(285, 515), 0, 59436);
        center = new wxPanel(frame);
        manager->AddPane(center, wxAuiPaneInfo().CenterPane());
        manager->AddPane(left, left->PaneInfo().Left());
        manager->AddPane(bottom, bottom->PaneInfo().Bottom());
        manager->AddPane(mixer, mixer->PaneInfo().Right());
        manager->Update();
        frame->Show();
        wxTheApp->Yield();
    }
    // UnInit must come before the frame goes, because the manager hooks itself into the frame's
    // event handling and is itself destructed only after this body.
    ~DockablePane() override
    {
        manager->UnInit();
        frame->Destroy();
    }

    wxFrame* frame;
    wxPanel* center;
    std::unique_ptr<kvx::PaneManager> manager;
    CAppDockablePane* left = new CAppDockablePane;
    CAppDockablePane* bottom = new CAppDockablePane;
    CColorMixerBar* mixer = new CColorMixerBar([](wxWindow* parent, int id) { return new RecordingEditor(parent, id); });
};

TEST_F(DockablePane, PaneInfo_CarriesCaptionSizeAndButtons)
{
    const wxAuiPaneInfo info = left->PaneInfo();
    // The name is built from the pane's id, which keeps it distinct for each pane; the manager can
    // look a pane up by it.
    EXPECT_EQ(info.name, "pane59433");
    EXPECT_EQ(info.caption, "Explorer");
    EXPECT_EQ(info.best_size, wxSize(250, 400));
    EXPECT_TRUE(info.HasCloseButton());
    EXPECT_TRUE(info.HasPinButton());
    EXPECT_TRUE(info.IsFloatable());
    EXPECT_TRUE(info.IsResizable());
}

TEST_F(DockablePane, LayoutQueries)
{
    EXPECT_FALSE(left->IsHorizontalDock());
    EXPECT_TRUE(bottom->IsHorizontalDock());
    EXPECT_FALSE(left->IsTabbedPane());
    // The margin starts with values other than zero, so the check for an empty rectangle proves
    // that the call overwrites it.
    wxRect margin(1, 2, 3, 4), layout, paint;
    left->GetMarginRect(margin);
    left->GetLayoutRect(layout);
    left->GetPaintRect(paint);
    EXPECT_EQ(margin, wxRect());
    EXPECT_EQ(layout, left->GetClientRect());
    EXPECT_EQ(paint, left->GetClientRect());
}

TEST_F(DockablePane, ColorMixer_EditorFillsThePane_AndHearsItsKeys)
{
    auto* editor = dynamic_cast<RecordingEditor*>(mixer->GetEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetId(), CColorMixerBar::kEditorId);
    EXPECT_EQ(editor->windowStyle, LineFillStyleEditor::kDefaultWindowStyle);
    mixer->SetSize(wxSize(300, 420));
    // The size event is sent by hand, so the pane's handler has certainly run when the editor's
    // size is compared.
    wxSizeEvent size(mixer->GetSize(), mixer->GetId());
    size.SetEventObject(mixer);
    mixer->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(editor->GetSize(), mixer->GetClientSize());

    int heard = 0;
    editor->Bind(wxEVT_KEY_DOWN, [&heard](wxKeyEvent& event) { heard = event.GetKeyCode(); });
    // The key goes to the pane as a wxEVT_CHAR_HOOK and must come out at the editor as a
    // wxEVT_KEY_DOWN with the same key code.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_DELETE;
    key.SetEventObject(mixer);
    mixer->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(heard, WXK_DELETE);
}

TEST(ColorMixerBar, WithoutAnEditorTheCreationFails_AndThePaneDetachesItsEditorWhenItGoes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "mixer");
    // The pane gets its editor from this factory, so a null result is what makes the creation
    // fail. The return type is spelled out because a bare nullptr would deduce std::nullptr_t.
    auto* lacking = new CColorMixerBar([](wxWindow*, int) -> LineFillStyleEditor* { return nullptr; });
    EXPECT_FALSE(lacking->CreatePane(frame, "Properties", wxSize(285, 515), 0, 59436));

    auto* mixer = new CColorMixerBar([](wxWindow* parent, int id) { return new RecordingEditor(parent, id); });
    ASSERT_TRUE(mixer->CreatePane(frame, "Properties", wxSize(285, 515), 0, 59436));
    auto* editor = static_cast<RecordingEditor*>(mixer->GetEditor());
    // This is the first SetDataView call; the one that clears the view while the pane is destroyed
    // is the second, hence the 2 expected below.
    editor->SetDataView(frame);
    // The editor outlives the pane's own destructor long enough to hear it.
    int detachedWith = -1;
    editor->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // Destroy events propagate up from child windows, so the object is compared first. A
        // result of -1 means that the event never came or that the view was still set.
        if (event.GetEventObject() == editor) detachedWith = editor->dataView == nullptr ? editor->dataViewCalls : -1;
        event.Skip();
    });
    // Destroy deletes a child window at once, unlike a top-level one, so the result can be read
    // without running the event loop.
    mixer->Destroy();
    EXPECT_EQ(detachedWith, 2);
    frame->Destroy();
    wxTheApp->Yield();
}

TEST_F(DockablePane, PinButton_MinimisesToTheToolbar_AndOneClickBringsItBack)
{
    wxAuiManagerEvent pin(wxEVT_AUI_PANE_BUTTON);
    pin.SetManager(manager.get());
    pin.SetPane(&manager->GetPane(left));
    pin.SetButton(wxAUI_BUTTON_PIN);
    manager->ProcessEvent(pin);
    EXPECT_FALSE(manager->GetPane(left).IsShown());
    EXPECT_TRUE(manager->IsMinimized(left));

    // GetPane returns an invalid pane description rather than failing when the name is unknown,
    // which is why IsOk is asserted before the window is used.
    wxAuiPaneInfo& bar = manager->GetPane("minimized panes");
    ASSERT_TRUE(bar.IsOk());
    EXPECT_TRUE(bar.IsShown());
    auto* toolbar = dynamic_cast<wxAuiToolBar*>(bar.window);
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->GetToolCount(), 1u);
    EXPECT_EQ(toolbar->FindToolByIndex(0)->GetLabel(), "Explorer");

    wxCommandEvent click(wxEVT_TOOL, toolbar->FindToolByIndex(0)->GetId());
    click.SetEventObject(toolbar);
    toolbar->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(manager->GetPane(left).IsShown());
    EXPECT_FALSE(manager->IsMinimized(left));
    EXPECT_FALSE(manager->GetPane("minimized panes").IsShown());
}

TEST_F(DockablePane, RestoreAll_BringsBackEveryMinimisedPane)
{
    manager->MinimizePane(left);
    manager->MinimizePane(bottom);
    // Minimising the same pane a second time must do no harm: one restore still brings it back.
    manager->MinimizePane(left);
    manager->RestoreAllMinimized();
    EXPECT_TRUE(manager->GetPane(left).IsShown());
    EXPECT_TRUE(manager->GetPane(bottom).IsShown());
}

TEST(CaptionButtonTips, FollowTheButtonAndTheCtrlKey)
{
    // The flag stands for the Ctrl key: on the pin it turns 16033 into 16036. A button without a
    // tip of its own gives 0.
    EXPECT_EQ(kvx::CaptionButtonTipId(wxAUI_BUTTON_CLOSE, false), 16032u);
    EXPECT_EQ(kvx::CaptionButtonTipId(wxAUI_BUTTON_PIN, false), 16033u);
    EXPECT_EQ(kvx::CaptionButtonTipId(wxAUI_BUTTON_PIN, true), 16036u);
    EXPECT_EQ(kvx::CaptionButtonTipId(wxAUI_BUTTON_MAXIMIZE_RESTORE, false), 0u);
}

} // namespace

} // namespace kvx
