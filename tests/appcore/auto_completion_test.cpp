/*
 * Drives the completion logic against a combo box held as plain data, so no window is needed. A
 * test changes the fake's fields as a user would and then calls the matching handler:
 * OnTextChanged() after a character, OnDropDown() when the list opens, OnCloseUp() when it closes.
 * The order counts: OnSelectionCancelled() comes before OnCloseUp() where the typed text is to be
 * put back.
 */
#include "appcore/auto_completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kvx {

namespace {

// The cast matters because std::tolower is undefined for negative char values, which bytes above
// 127 can be.
std::string Lower(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A combo box as data: making an entry current puts its text into the
// edit, as the control does.
struct FakeComboBox : ComboBoxAccess {
    int EntryCount() const override { return int(entries.size()); }
    std::string EntryText(int index) const override { return entries.at(size_t(index)); }
    int FindExact(const std::string& what) const override
    {
        // The first match in list order wins, whatever its case. -1 means no match and is also the
        // value for no current entry.
        for (size_t i = 0; i < entries.size(); ++i)
            if (Lower(entries[i]) == Lower(what)) return int(i);
        return -1;
    }
    // An empty text is a prefix of everything, so it finds entry 0 of any list that has entries.
    int FindPrefix(const std::string& what) const override
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (Lower(entries[i]).starts_with(Lower(what))) return int(i);
        return -1;
    }
    int CurrentEntry() const override { return current; }
    void SetCurrentEntry(int index) override
    {
        current = index;
        // An index of -1 clears the current entry but leaves the edit alone, so typed text without
        // a match survives.
        if (index >= 0) text = entries.at(size_t(index));
    }
    bool IsDropped() const override { return dropped; }
    void ShowDropDown(bool show) override { dropped = show; }
    // The request is counted and not carried out, so dropped keeps its value until a test changes
    // it.
    void CloseDropDownLater() override { ++closesPosted; }
    std::string EditText() const override { return text; }
    void SetEditText(const std::string& value) override { text = value; }
    void GetEditSelection(long& from, long& to) const override
    {
        from = selectionFrom;
        to = selectionTo;
    }
    void SetEditSelection(long from, long to) override
    {
        selectionFrom = from;
        // A negative end means the end of the text: 0 and -1 on "abc" select 0 to 3.
        selectionTo = to < 0 ? long(text.size()) : to;
    }
    // Adds one for a hold and takes one off for a release, so a balanced pair ends at 0.
    void HoldDrawing(bool held) override { holds += held ? 1 : -1; }

    // Typing puts the character at the caret.
    void Type(AutoCompletion& completion, const std::string& typed)
    {
        for (char c : typed) {
            // A selected range is not replaced, so this models typing at a bare caret. The handler
            // runs after each character, and the next one is inserted wherever the handler left
            // the caret.
            text.insert(size_t(selectionFrom), 1, c);
            selectionFrom = selectionTo = selectionFrom + 1;
            completion.OnTextChanged();
        }
    }

    std::vector<std::string> entries;
    std::string text;
    long selectionFrom = 0, selectionTo = 0;
    int current = -1;
    bool dropped = false;
    int closesPosted = 0;
    int holds = 0;
};

TEST(AutoCompletion, TypingOpensTheList_TheExactMatchFirst_TheTextAsTyped)
{
    FakeComboBox box;
    // "Abc" stands first and matches "ab" as a prefix, yet the exact match at index 1 must win.
    // After the "a" alone, "Abc" is the match and making it current overwrites the edit, so the
    // handler has to restore text and caret before the "b" arrives.
    box.entries = {"Abc", "ab"};
    AutoCompletion completion(box);
    box.Type(completion, "ab");
    EXPECT_TRUE(box.dropped);
    EXPECT_EQ(box.current, 1);
    EXPECT_EQ(box.text, "ab");
    EXPECT_EQ(box.selectionFrom, 2);
    EXPECT_EQ(box.selectionTo, 2);
    EXPECT_EQ(box.holds, 0) << "drawing resumes";
}

TEST(AutoCompletion, APrefixMatch_ThenNoneClearsTheCurrentEntry)
{
    FakeComboBox box;
    box.entries = {"xa", "abc"};
    AutoCompletion completion(box);
    box.Type(completion, "a");
    EXPECT_EQ(box.current, 1);
    // No entry starts with "aq", so the current entry goes from 1 to -1 while the list stays open.
    box.Type(completion, "q");
    EXPECT_EQ(box.current, -1);
    EXPECT_TRUE(box.dropped);
    EXPECT_EQ(box.text, "aq");
}

TEST(AutoCompletion, AnEmptyListOpensNothing_AndClosesWhenOpened)
{
    FakeComboBox box;
    AutoCompletion completion(box);
    box.Type(completion, "a");
    EXPECT_FALSE(box.dropped);
    // Opens the empty list by hand. The handler asks for a later close, so the counter changes and
    // not the dropped flag.
    box.dropped = true;
    completion.OnDropDown();
    EXPECT_EQ(box.closesPosted, 1);
}

TEST(AutoCompletion, EnterWithTheListOpen_ClosesItKeepingTheTypedText)
{
    FakeComboBox box;
    box.entries = {"abc"};
    AutoCompletion completion(box);
    box.Type(completion, "ab");
    ASSERT_TRUE(box.dropped);
    EXPECT_TRUE(completion.OnEnter());
    EXPECT_FALSE(box.dropped);
    EXPECT_EQ(box.text, "ab");
    EXPECT_EQ(box.selectionFrom, 2);
    EXPECT_FALSE(completion.OnEnter()) << "closed: the key goes on";
}

TEST(AutoCompletion, UpOrDownOnOneCurrentEntry_TakesItsTextSelected)
{
    FakeComboBox box;
    box.entries = {"abc"};
    AutoCompletion completion(box);
    box.Type(completion, "a");
    ASSERT_EQ(box.current, 0);
    // With a single entry that is already current the list has nowhere to move, so the key is used
    // to replace "a" with the whole "abc", selected from 0 to 3.
    EXPECT_TRUE(completion.OnUpOrDown());
    EXPECT_EQ(box.text, "abc");
    EXPECT_EQ(box.selectionFrom, 0);
    EXPECT_EQ(box.selectionTo, 3);
    EXPECT_EQ(box.current, 0) << "the list stays where it is";

    box.entries = {"abc", "abd"};
    EXPECT_FALSE(completion.OnUpOrDown()) << "two entries: the list moves as usual";
}

TEST(AutoCompletion, ClosedWithoutAChoice_PutsBackTheTextSelectedWithNoEntry)
{
    FakeComboBox box;
    box.entries = {"abc", "xyz"};
    AutoCompletion completion(box);
    box.dropped = true;
    completion.OnDropDown();
    box.Type(completion, "ab");
    // The "ab" typed before this call is what later close-ups restore, even though the edit then
    // changes to "xyz".
    completion.OnSelectionCancelled();
    box.current = 1;
    box.text = "xyz";  // the list moved while it was open
    box.dropped = false;
    completion.OnCloseUp();
    EXPECT_EQ(box.current, -1);
    EXPECT_EQ(box.text, "ab");
    EXPECT_EQ(box.selectionFrom, 0);
    EXPECT_EQ(box.selectionTo, 2);
    // Until the next drop-down, another close-up puts the same text back.
    box.text = "other";
    completion.OnCloseUp();
    EXPECT_EQ(box.text, "ab");
    // A new drop-down ends the restoring, so the close-up after it leaves "other" alone.
    completion.OnDropDown();
    box.text = "other";
    completion.OnCloseUp();
    EXPECT_EQ(box.text, "other");
}

TEST(AutoCompletion, Off_TypingOpensNothing_AndCloseUpsKeepTheText)
{
    FakeComboBox box;
    box.entries = {"abc"};
    AutoCompletion completion(box);
    completion.SetEnabled(false);
    box.Type(completion, "a");
    EXPECT_FALSE(box.dropped);
    EXPECT_EQ(box.current, -1);
    // When completion is on, a cancel followed by a close-up restores the typed text; switched
    // off, "abc" must stay and not go back to "a".
    completion.OnSelectionCancelled();
    box.text = "abc";
    completion.OnCloseUp();
    EXPECT_EQ(box.text, "abc");
}

} // namespace

} // namespace kvx
