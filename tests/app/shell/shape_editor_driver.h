// Drives the shape edit window of the program's preview area with real
// clicks on its ribbon, for the window tests that edit a shape.
#pragma once

#include "app/shell/main_frame.h"
#include "preview/pane/child_view.h"
#include "shapeedit/shape_edit_ribbon_driver.h"
#include "shapeedit/shape_edit_window.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <string>

namespace kvx {

namespace test {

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

} // namespace kvx
