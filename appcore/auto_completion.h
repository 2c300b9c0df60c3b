// What a drop-down combo box does to help the user pick an entry while
// typing: every change of the text opens the list and makes the best
// matching entry current, while the text stays as typed; closing the list
// without a choice puts back the text it had; Enter closes the list keeping
// the typed text; Up or Down on a list of one current entry takes its text.
// The combo box itself is behind ComboBoxAccess, so the rules run without a
// window.
#pragma once

#include <string>

namespace kvx {

class ComboBoxAccess {
public:
    virtual ~ComboBoxAccess() = default;
    virtual int EntryCount() const = 0;
    virtual std::string EntryText(int index) const = 0;
    // The entry equal to the text, ignoring case; -1 when none.
    virtual int FindExact(const std::string& text) const = 0;
    // The first entry that begins with the text, ignoring case; -1 when none.
    virtual int FindPrefix(const std::string& text) const = 0;
    virtual int CurrentEntry() const = 0;
    // -1 clears the current entry. May change the text.
    virtual void SetCurrentEntry(int index) = 0;
    virtual bool IsDropped() const = 0;
    virtual void ShowDropDown(bool show) = 0;
    // Closes the list once its opening has completed.
    virtual void CloseDropDownLater() = 0;
    virtual std::string EditText() const = 0;
    // Sets the text without telling anyone it was typed.
    virtual void SetEditText(const std::string& text) = 0;
    // The edit's selection as character positions; -1 as its end is the
    // end of the text.
    virtual void GetEditSelection(long& from, long& to) const = 0;
    virtual void SetEditSelection(long from, long to) = 0;
    // Holds or resumes the edit's drawing around a change of several steps.
    virtual void HoldDrawing(bool frozen) = 0;
};

class AutoCompletion {
public:
    explicit AutoCompletion(ComboBoxAccess& box) : box_(box) {}

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    // The text changed by typing.
    void OnTextChanged();
    void OnDropDown();
    // The list closed without a choice.
    void OnSelectionCancelled();
    void OnCloseUp();
    // Keys of the edit: true when the key is taken (no default processing).
    bool OnEnter();
    bool OnUpOrDown();

private:
    // Puts the text and the selection back after the list changed them.
    void KeepText(const std::string& text, long from, long to);

    ComboBoxAccess& box_;
    bool enabled_ = true;
    bool restore_ = false;
    std::string savedText_;
};

} // namespace kvx
