// A shape edit window in a frame of its own, under a ribbon with the
// shape-edit page, with the squares movie's red square loaded, for the
// window tests of this folder.
#pragma once

#include "modify/engine/replace_fixtures.h"
#include "modify/shapeedit/shapeedit_fixtures.h"
#include "shapeedit/shape_edit_ribbon.h"
#include "shapeedit/shape_edit_window.h"
#include "support/fixtures.h"
#include "ui_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/ribbon/bar.h>
#include <wx/sizer.h>

namespace kvx {

// The shape edit window gets raw pointers into the movie, so teardown must delete the window while
// movie_ still lives.
class SquaresEditorTest : public ::testing::Test {
protected:
    explicit SquaresEditorTest(const wxSize& frameSize)
    {
        shapeedit_test::WriteSquaresMovie(dir_.path() / "in.swf");
        movie_ = test::OpenMovie(dir_.path() / "in.swf");
        frame_ = new wxFrame(nullptr, wxID_ANY, "shape edit", wxPoint(0, 0), frameSize);
        // Ribbon and window are children of frame_, so wxWidgets deletes them with it and the
        // fixture must not.
        auto* ribbon = new wxRibbonBar(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxRIBBON_BAR_SHOW_PAGE_LABELS);
        window_ = new ShapeEditWindow(frame_);
        new ShapeEditRibbonPage(ribbon, *window_);
        ribbon->Realize();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(ribbon, 0, wxEXPAND);
        sizer->Add(window_, 1, wxEXPAND);
        frame_->SetSizer(sizer);
        window_->Session().SetTempFolder(dir_.path().string());
        frame_->Show();
        frame_->Layout();
        window_->SetEditedItem(5, movie_.get(), test::FindDefinition(*movie_, 1));
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed load
        // is recorded and construction goes on.
        EXPECT_TRUE(window_->LoadCharacter(window_->Session().EditedRecord()));
        test::PumpEvents();
    }
    ~SquaresEditorTest() override
    {
        // Destroy only schedules the frame's deletion. Yield carries it out here, before the
        // members are destroyed.
        frame_->Destroy();
        wxTheApp->Yield();
    }

    // Declared before movie_, so reverse destruction drops the movie first and the folder holding
    // its file last.
    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    wxFrame* frame_;
    ShapeEditWindow* window_;
};

} // namespace kvx
