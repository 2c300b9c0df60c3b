// What the window tests that edit a movie and save it share: a main frame
// whose message boxes are recorded and answered, and the saved movie's
// records to compare with the opened one's.
#pragma once

#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "appui/message_box.h"
#include "browser/pane/resource_bar.h"
#include "main_frame_fixture.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "ui_actions.h"

#include <span>
#include <string>
#include <vector>

namespace kvx {

namespace test {

// A top-level record with its bytes, header included, in file order.
struct RecordCopy {
    uint16_t code;
    uint16_t id;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> body;
};

inline std::vector<RecordCopy> CopyRecords(const std::string& path)
{
    CMySWFParse movie;
    movie.SetSourcePath(path);
    if (!movie.ParseFile(path, false)) return {};
    std::vector<RecordCopy> list;
    for (const CSWFTag* record : movie.GetRoot()->Children()) {
        const std::span<const uint8_t> bytes = movie.GetRecordBytes(*record);
        const std::span<const uint8_t> body = movie.GetRecordBody(*record);
        list.push_back({record->tagCode, record->characterId, {bytes.begin(), bytes.end()}, {body.begin(), body.end()}});
    }
    return list;
}

// A real click on the item's text in the pane's tree.
inline void ClickTreeItem(CResourceBar& pane, kvx::TreeItemId item)
{
    CResourceTreeView& view = *pane.GetTreeView();
    view.EnsureVisible(view.ViewItem(item));
    PumpEvents();
    wxRect rect;
    ASSERT_TRUE(view.GetBoundingRect(view.ViewItem(item), rect, true));
    ClickAt(view, rect.GetPosition() + wxPoint(4, rect.height / 2));
    ASSERT_EQ(pane.GetResourceTree()->GetSelection(), item);
}

// Message boxes are recorded and answered with `answer`; pending edits are
// dropped at the end so the frame closes without asking.
class EditSaveFrameTest : public MainFrameTest {
protected:
    EditSaveFrameTest()
    {
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return answer;
        });
        kvx::GetOptionValues().general.browseWithoutParsing = 0;
    }
    ~EditSaveFrameTest() override
    {
        if (frame) frame->OnDiscardModifications();
        kvx::SetMessageBoxPresenter(nullptr);
    }

    std::vector<wxString> messages;
    int answer = wxID_OK;
};

} // namespace test

} // namespace kvx
