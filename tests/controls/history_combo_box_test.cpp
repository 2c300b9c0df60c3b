/*
 * Checks a combo box that keeps a history list: how an added entry moves to the top, how the list
 * is cut to its maximum, and how it is loaded from and saved to a profile section. The fixture
 * empties that section before each test, so entries saved by one test do not reach the next. A
 * test names the section and the maximum with SetHistorySection before it adds, loads or saves
 * history.
 */
#include "appcore/app_profile.h"
#include "controls/history_combo_box.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

class HistoryComboBoxTest : public ::testing::Test {
protected:
    HistoryComboBoxTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "history");
        combo = new CHistoryComboBox(frame);
        frame->Show();
        kvx::AppProfile().DeleteSection("Test History");
    }
    ~HistoryComboBoxTest() override { frame->Destroy(); }

    std::vector<wxString> Items() const
    {
        std::vector<wxString> items;
        for (unsigned i = 0; i < combo->GetCount(); ++i) items.push_back(combo->GetString(i));
        return items;
    }
    void Fill(std::initializer_list<const char*> items)
    {
        combo->Clear();
        for (const char* item : items) combo->Append(item);
    }

    wxFrame* frame;
    CHistoryComboBox* combo;
    kvx::ProfileStore& profile = kvx::AppProfile();
};

TEST_F(HistoryComboBoxTest, AddedItemGoesOnTopSelected_WithinTheMaximum)
{
    combo->SetHistorySection("Test History", 3);
    Fill({"a", "b", "c"});
    // The false ignores case: "b" counts as the same entry and is replaced by "B", so three items
    // remain.
    combo->AddHistoryItem("B", false);
    EXPECT_EQ(Items(), (std::vector<wxString>{"B", "a", "c"}));
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(combo->GetValue(), "B");

    Fill({"a", "b", "c"});
    // With case respected "b" is a different entry and stays; the list would hold four, so the
    // last one, "c", drops out.
    combo->AddHistoryItem("B", true);
    EXPECT_EQ(Items(), (std::vector<wxString>{"B", "a", "b"}));

    combo->ChangeValue("typed");
    combo->AddHistoryItem("", true);
    EXPECT_EQ(Items(), (std::vector<wxString>{"B", "a", "b"}));
    EXPECT_EQ(combo->GetValue(), "typed") << "nothing inserted, the edit keeps its text";
    // The edit's own text becomes the top entry, and "b" falls off the end.
    combo->PromoteCurrentText(true);
    EXPECT_EQ(Items(), (std::vector<wxString>{"typed", "B", "a"}));
}

TEST_F(HistoryComboBoxTest, LoadsAtMostTheMaximum_AndSaveRewritesTheSection)
{
    profile.SetInt("Test History", "Count", 10);
    for (int i = 0; i < 10; ++i)
        profile.SetString("Test History", "#" + std::to_string(i), i == 1 ? "" : "/out/" + std::to_string(i));
    // The empty #1 still uses up one of the five places: #0 to #4 are read, four entries result,
    // and "/out/5" does not move up.
    combo->SetHistorySection("Test History", 5);
    EXPECT_EQ(combo->LoadHistory(), 4);
    EXPECT_EQ(Items(), (std::vector<wxString>{"/out/0", "/out/2", "/out/3", "/out/4"}));

    combo->AddHistoryItem("/new", false);
    EXPECT_EQ(combo->SaveHistory(), 5);
    EXPECT_EQ(profile.GetString("Test History", "#0"), "/new");
    EXPECT_EQ(profile.GetInt("Test History", "Count", 0), 5);
    EXPECT_FALSE(profile.HasValue("Test History", "#9")) << "stale values go";

    combo->Clear();
    EXPECT_EQ(combo->SaveHistory(), 0);
    // The default of -1 tells a stored 0 from a missing count.
    EXPECT_EQ(profile.GetInt("Test History", "Count", -1), 0);
    EXPECT_FALSE(profile.HasValue("Test History", "#0"));
}

// Completion is off: typing opens no list, changes no entry, and the owner
// hears of every change.
TEST_F(HistoryComboBoxTest, Typing_CompletesNothing_AndReachesTheOwner)
{
    // Both entries begin with the text typed below, so completion would have something to offer.
    Fill({"abc", "abd"});
    EXPECT_FALSE(combo->IsAutoComplete());
    int changes = 0;
    // Text events travel up from the combo box to its parent; binding after Fill leaves only the
    // typing to count, one event for each letter.
    frame->Bind(wxEVT_TEXT, [&changes](wxCommandEvent&) { ++changes; });
    combo->SetFocus();
    wxTheApp->Yield();
    wxUIActionSimulator keys;
    keys.Text("ab");
    for (int i = 0; i < 20; ++i) wxTheApp->Yield();
    EXPECT_EQ(combo->GetValue(), "ab");
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(changes, 2);
}

} // namespace

} // namespace kvx
