// Drives the shape edit window of the program's preview area with real
// clicks on its bar, for the window tests that edit a shape.
#pragma once

#include "app/shell/main_frame.h"
#include "preview/pane/child_view.h"
#include "shapeedit/shape_edit_bar.h"
#include "shapeedit/shape_edit_window.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <string>

namespace test {

inline ShapeEditBar* ShapeEditorBar(ShapeEditWindow& editor)
{
    for (wxWindow* child : editor.GetChildren())
        if (auto* bar = dynamic_cast<ShapeEditBar*>(child)) return bar;
    return nullptr;
}

// A real click on the button of a command of the editor's bar.
inline void ClickShapeEditorButton(ShapeEditWindow& editor, int command)
{
    ShapeEditBar* bar = ShapeEditorBar(editor);
    ASSERT_NE(bar, nullptr);
    wxWindow* button = bar->ButtonOf(command);
    ASSERT_TRUE(button && button->IsShownOnScreen()) << command;
    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(button->IsEnabled()) << command;
    ClickAt(*button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    PumpEvents();
}

// The open shape editor imports the file (Import, the file chosen) and
// finishes the edit (Finish Edit).
inline void ImportIntoShapeEditor(CMainFrame& frame, const std::string& file)
{
    ShapeEditWindow* editor = frame.GetChildView()->EditGraph();
    ASSERT_TRUE(editor && editor->IsShownOnScreen());
    editor->chooseFile = [file](bool, const std::u16string&, const std::string&) { return file; };
    ClickShapeEditorButton(*editor, shapeedit_ids::kImport);
    ClickShapeEditorButton(*editor, shapeedit_ids::kFinishEdit);
}

} // namespace test
