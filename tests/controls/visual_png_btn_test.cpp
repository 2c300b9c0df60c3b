/*
 * Drives a picture button with simulated mouse input and checks its state, the commands it sends
 * and the pixels it draws. The fixture writes three one-colour PNGs into the data folder, puts the
 * button on a host panel in a shown frame and waits until that is drawn, so that clicks meet a
 * real window. The host hands its mouse events to the button; a completed click comes back to the
 * host as a wxEVT_BUTTON and is counted.
 */
#include "controls/visual_png_btn.h"

#include "appcore/app_folders.h"
#include "ui_actions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

void WritePng(const std::string& name, const wxColour& colour)
{
    const std::filesystem::path folder = std::filesystem::path(kvx::DataFolder()) / "images";
    std::filesystem::create_directories(folder);
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
    // ASSERT_TRUE leaves just this void function: after a failed save the fixture's constructor
    // still goes on.
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8((folder / (name + ".png")).string()), wxBITMAP_TYPE_PNG));
}

// A host as the player bar is: it forwards its mouse to the button.
class ButtonHost : public wxPanel {
public:
    explicit ButtonHost(wxWindow* parent) : wxPanel(parent)
    {
        button.SetHost(this);
        button.SetCommandId(4242);
        button.SetRect(wxRect(20, 20, 16, 16));
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { button.OnLButtonDown(e.GetPosition()); });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { button.OnLButtonUp(e.GetPosition()); });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { button.OnMouseMove(e.GetPosition()); });
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { button.OnCaptureLost(); });
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            button.Draw(dc);
        });
        // The comparison adds 1 or 0, so a command with another id is not counted.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks += e.GetId() == 4242; });
    }
    ~ButtonHost() override
    {
        // A window must not be destroyed while it holds the mouse capture, as it could after a
        // test that ends in mid-press.
        if (HasCapture()) ReleaseMouse();
    }
    VisualPngBtn button;
    int clicks = 0;
};

class VisualPngBtnTest : public ::testing::Test {
protected:
    VisualPngBtnTest()
    {
        WritePng("btn-normal", *wxRED);
        WritePng("btn-hot", *wxGREEN);
        WritePng("btn-pressed", *wxBLUE);
        frame = new wxFrame(nullptr, wxID_ANY, "png button", wxPoint(0, 0), wxSize(200, 120));
        host = new ButtonHost(frame);
        host->button.SetImages({"btn-normal", "btn-hot", "btn-pressed", ""});
        frame->Show();
        test::WaitUntilDrawn(*frame);
    }
    ~VisualPngBtnTest() override { frame->Destroy(); }

    void MoveTo(const wxPoint& point)
    {
        // The simulator takes screen coordinates, the tests give the host's own.
        mouse.MouseMove(host->ClientToScreen(point));
        test::PumpEvents(5);
    }

    wxFrame* frame;
    ButtonHost* host;
    wxUIActionSimulator mouse;
};

TEST_F(VisualPngBtnTest, ClickInside_SendsOneCommand_PressDraggedOutAndBack_SendsNone)
{
    test::ClickAt(*host, wxPoint(28, 28));
    EXPECT_EQ(host->clicks, 1);
    EXPECT_EQ(host->button.GetState(), VisualPngBtn::kHot);

    // A second press soon after the first at the same spot can arrive as a double-click, which the
    // host does not bind.
    test::KeepApartFromLastClick(host->ClientToScreen(wxPoint(28, 28)));
    MoveTo(wxPoint(28, 28));
    mouse.MouseDown();
    test::PumpEvents(5);
    EXPECT_EQ(host->button.GetState(), VisualPngBtn::kPressed);
    // The button covers 20 to 35 both ways, so this is outside. Leaving drops the press for good:
    // on return the state is hot, not pressed, and the release sends nothing.
    MoveTo(wxPoint(80, 60));
    EXPECT_EQ(host->button.GetState(), VisualPngBtn::kNormal);
    MoveTo(wxPoint(27, 27));
    EXPECT_EQ(host->button.GetState(), VisualPngBtn::kHot);
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    EXPECT_EQ(host->clicks, 1);
}

TEST_F(VisualPngBtnTest, Disabled_IgnoresTheMouseAndShowsTheNormalPicture)
{
    host->button.SetDisabled(true);
    test::ClickAt(*host, wxPoint(28, 28));
    EXPECT_EQ(host->clicks, 0);
    EXPECT_EQ(host->button.GetState(), VisualPngBtn::kDisabled);

    wxBitmap canvas(60, 60, 24);
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    host->button.Draw(dc);
    // The bitmap must be out of the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage drawn = canvas.ConvertToImage();
    EXPECT_EQ(wxColour(drawn.GetRed(25, 25), drawn.GetGreen(25, 25), drawn.GetBlue(25, 25)), *wxRED);

    // Invisible: nothing drawn.
    host->button.SetVisible(false);
    wxMemoryDC again(canvas);
    again.Clear();
    host->button.Draw(again);
    again.SelectObject(wxNullBitmap);
    // The normal picture is red with a green part of 0, so 255 means the cleared background still
    // shows.
    EXPECT_EQ(canvas.ConvertToImage().GetGreen(25, 25), 255);
}

} // namespace

} // namespace kvx
