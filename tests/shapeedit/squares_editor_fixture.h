// A shape edit window in a frame of its own with the squares movie's red
// square loaded, for the window tests of this folder.
#pragma once

#include "modify/engine/replace_fixtures.h"
#include "modify/shapeedit/shapeedit_fixtures.h"
#include "shapeedit/shape_edit_window.h"
#include "support/fixtures.h"
#include "ui_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <wx/app.h>
#include <wx/frame.h>

namespace kvx {

class SquaresEditorTest : public ::testing::Test {
protected:
    explicit SquaresEditorTest(const wxSize& frameSize)
    {
        shapeedit_test::WriteSquaresMovie(dir_.path() / "in.swf");
        movie_ = test::OpenMovie(dir_.path() / "in.swf");
        frame_ = new wxFrame(nullptr, wxID_ANY, "shape edit", wxPoint(0, 0), frameSize);
        window_ = new ShapeEditWindow(frame_);
        window_->Session().SetTempFolder(dir_.path().string());
        frame_->Show();
        window_->SetSize(frame_->GetClientSize());
        window_->SetEditedItem(5, movie_.get(), test::FindDefinition(*movie_, 1));
        EXPECT_TRUE(window_->LoadCharacter(window_->Session().EditedRecord()));
        test::PumpEvents();
    }
    ~SquaresEditorTest() override
    {
        frame_->Destroy();
        wxTheApp->Yield();
    }

    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    wxFrame* frame_;
    ShapeEditWindow* window_;
};

} // namespace kvx
