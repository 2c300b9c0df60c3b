#include "app/shell/decompiler_ribbon.h"

#include "appcore/app_profile.h"
#include "appcore/application_look.h"
#include "appcore/history_records.h"
#include "appcore/command_text.h"
#include "appcore/lang_manager.h"
#include "appcore/paths.h"
#include "app/shell/frame_commands.h"
#include "app/shell/recent_files_items.h"
#include "app/shell/ribbon_strip_pictures.h"
#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "controls/titled_ribbon_panel.h"
#include "explorer/core/file_operations.h"

#include <algorithm>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>

namespace kvx {

namespace {

namespace rl = ribbon_layout;

constexpr unsigned kNotFound = 8606;  // "Cannot find the string "%s"."
constexpr unsigned kToolMissing = 62211;  // "Tarvolex is not installed: Korvex looks for Tools/Tarvolex.exe in %s."

void ColourLabels(wxWindow& parent, const wxColour& colour)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (dynamic_cast<wxStaticText*>(child)) child->SetForegroundColour(colour);
        ColourLabels(*child, colour);
    }
}

std::u16string RibbonString(unsigned id)
{
    std::u16string text;
    if (id) LoadLangString(text, id);
    return text;
}

wxString RibbonLabel(const rl::RibbonRow& row)
{
    if (row.literal) return TranslatedText(row.literal);
    return kvx::ToWx(kvx::WithoutMnemonics(RibbonString(row.label)));
}

wxString RibbonPanelName(unsigned id)
{
    // Its key hint in brackets is no part of a panel's name.
    return kvx::ToWx(kvx::TextBeforeBracket(kvx::WithoutMnemonics(RibbonString(id))));
}

wxRibbonButtonKind RibbonButtonKind(rl::Kind kind)
{
    switch (kind) {
    case rl::Split: return wxRIBBON_BUTTON_HYBRID;
    case rl::Dropdown: return wxRIBBON_BUTTON_DROPDOWN;
    case rl::Check: return wxRIBBON_BUTTON_TOGGLE;
    default: return wxRIBBON_BUTTON_NORMAL;
    }
}

// A check box, ticked while its search option holds, as the option's picture.
wxBitmap CheckBoxPicture(int size, bool checked)
{
    const wxColour transparent(255, 0, 255);
    wxBitmap picture(size, size, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(transparent));
        dc.Clear();
        const int side = size * 3 / 4;
        const int at = (size - side) / 2;
        dc.SetPen(wxPen(wxColour(96, 96, 96)));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(at, at, side, side);
        if (checked) {
            dc.SetPen(wxPen(*wxBLACK, std::max(2, size / 8)));
            const wxPoint tick[] = {{at + side / 5, at + side / 2},
                                    {at + side * 2 / 5, at + side * 3 / 4},
                                    {at + side * 4 / 5, at + side / 4}};
            dc.DrawLines(3, tick);
        }
    }
    picture.SetMask(new wxMask(picture, transparent));
    return picture;
}

wxColour ContrastingText(double backgroundLuminance) { return backgroundLuminance < 0.5 ? *wxWHITE : *wxBLACK; }

wxColour LookColour(uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

struct RibbonMenuItem {
    unsigned command;
    const char16_t* text;
};
// The drop-downs of menu resources 395 (tutorials) and 135 (snapshot).
constexpr RibbonMenuItem kTutorials[] = {{50010, u"Korvex Intro"}, {50011, u"Quick Start Guide"}};
constexpr RibbonMenuItem kSnapshot[] = {{103, u"To ClipBoard"}, {102, u"To File"}};

std::unique_ptr<wxMenu> RibbonMenuOf(std::span<const RibbonMenuItem> items)
{
    auto menu = std::make_unique<wxMenu>();
    for (const RibbonMenuItem& item : items) menu->Append(frame_command::IdOf(item.command), TranslatedText(item.text));
    return menu;
}

} // namespace

DecompilerRibbon::DecompilerRibbon(wxWindow* parent, MenuSources sources)
    : wxRibbonBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                  wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS),
      sources_(std::move(sources)),
      search_(kvx::ReadRibbonSearchState(kvx::AppProfile()))
{
    for (size_t i = 0; i < std::size(rl::kPages); ++i) AddPage(i, rl::kPages[i]);
    Realize();
    SetActivePage(rl::kFirstShownPage);
    Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &DecompilerRibbon::OnClicked, this);
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &DecompilerRibbon::OnDropdown, this);
    // No context menu anywhere on the ribbon (its parts pass theirs up to it).
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    UpdateFindBox();
}

void DecompilerRibbon::AddFindBox(wxWindow* panel, unsigned label)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(panel, wxID_ANY, kvx::ToWx(RibbonString(label))), 0, wxBOTTOM, 2);
    findBox_ = new wxComboBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(FromDIP(200), -1), 0, nullptr,
                              wxTE_PROCESS_ENTER);
    for (const std::string& text : GetFindHistoryRecord().GetRecords()) findBox_->Append(wxString::FromUTF8(text));
    findBox_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { FindNext(); });
    column->Add(findBox_);
    row->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    panel->SetSizer(row);
}

void DecompilerRibbon::UpdateFindBox()
{
    if (findBox_ && !search_.findWhat.empty()) findBox_->ChangeValue(wxString::FromUTF8(search_.findWhat));
}

void DecompilerRibbon::ShowFindBox(const wxString& text)
{
    if (!findBox_) return;
    for (wxWindow* window = findBox_->GetParent(); window && window != this; window = window->GetParent())
        if (auto* page = dynamic_cast<wxRibbonPage*>(window)) SetActivePage(page);
    if (!text.empty()) findBox_->ChangeValue(text);
    findBox_->SetFocus();
    findBox_->SelectAll();
}

void DecompilerRibbon::FindNext()
{
    if (!findBox_) return;
    search_.findWhat = findBox_->GetValue().utf8_string();
    const std::string text = kvx::TrimmedFindText(search_.findWhat);
    if (text.empty()) return;
    if (!sources_.findInCodeView || !sources_.findInCodeView(text, kvx::FindFlags(search_))) {
        const std::u16string missing = kvx::FromWx(wxString::FromUTF8(text));
        MessageBoxFormatId(wxOK, kNotFound, {missing});
        return;
    }
    AddToFindHistory(text);
}

void DecompilerRibbon::SearchInMovie()
{
    if (!findBox_) return;
    search_.findWhat = findBox_->GetValue().utf8_string();
    const std::string text = kvx::TrimmedFindText(search_.findWhat);
    if (text.empty() || !sources_.searchMovie || !sources_.searchMovie(text, kvx::FindFlags(search_))) return;
    AddToFindHistory(text);
}

void DecompilerRibbon::AddToFindHistory(const std::string& text)
{
    GetFindHistoryRecord().AddRecord(text);
    const wxString shown = wxString::FromUTF8(text);
    int index = findBox_->FindString(shown, true);
    if (index == wxNOT_FOUND) index = findBox_->Append(shown);
    findBox_->SetSelection(index);
}

void DecompilerRibbon::AddPage(size_t index, const rl::RibbonPage& page)
{
    const wxString name =
        page.name ? kvx::ToWx(kvx::WithoutMnemonics(RibbonString(page.name))) : kvx::AppName();
    auto* ribbonPage = new wxRibbonPage(this, wxID_ANY, name);
    const bool languages = std::unique_ptr<wxMenu>(CreateLanguageMenu()) != nullptr;
    wxRibbonPanel* panel = nullptr;
    wxRibbonButtonBar* bar = nullptr;
    bool skipping = false;
    for (const rl::RibbonRow& row : page.rows) {
        if (row.kind == rl::Panel) {
            // The Languages panel only while a language may be chosen.
            const auto next = &row + 1;
            skipping = next != page.rows.data() + page.rows.size() && next->menu == rl::Menu::Languages && !languages;
            if (skipping) continue;
            panel = new kvx::TitledRibbonPanel(ribbonPage, RibbonPanelName(row.label));
            bar = nullptr;
            continue;
        }
        if (skipping || !panel) continue;
        if (row.kind == rl::FindBox) {
            AddFindBox(panel, row.label);
            bar = nullptr;
            continue;
        }
        if (row.kind == rl::QuickOpenBox) {
            if (wxWindow* box = sources_.quickOpenBox ? sources_.quickOpenBox(panel) : nullptr) {
                auto* sizer = new wxBoxSizer(wxHORIZONTAL);
                sizer->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
                panel->SetSizer(sizer);
            }
            bar = nullptr;
            continue;
        }
        if (!bar) {
            bar = new wxRibbonButtonBar(panel);
            // A greyed button's tooltip may say why it is grey.
            bar->SetShowToolTipsForDisabled(true);
            // Beside the search box the buttons come second in the panel's row.
            if (wxSizer* row = panel->GetSizer()) row->Add(bar, 0, wxEXPAND);
        }
        const int id = frame_command::IdOf(row.command);
        const kvx::CommandText texts = kvx::SplitCommandText(RibbonString(row.tip));
        const wxBitmap large = RibbonStripPicture(page.largeStrip, row.image, page.largeSize, row.command);
        const wxBitmap small = RibbonStripPicture(page.smallStrip, row.image, page.smallSize, row.command);
        // A tool that is not there is greyed, as the explorer's menu greys it, and its tooltip says why.
        const bool missingTool = row.command == frame_command::kExtractor &&
                                 kvx::FindExtractorTool(kvx::GetApplicationFolder()).empty();
        const wxString tooltip = missingTool ? kvx::ToWx(FormatLangString(kToolMissing, {kvx::GetApplicationFolder()}))
                                             : TranslatedText(texts.tooltip);
        bar->AddButton(id, RibbonLabel(row), large, small, wxNullBitmap, wxNullBitmap, RibbonButtonKind(row.kind),
                       tooltip);
        if (missingTool) bar->EnableButton(id, false);
        if (row.kind == rl::Large) bar->SetButtonMinSizeClass(id, wxRIBBON_BUTTONBAR_BUTTON_LARGE);
        // A check box stays small with its label beside it, never a large empty square.
        if (row.kind == rl::Check) bar->SetButtonMaxSizeClass(id, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
        elements_.push_back({index, row.command, row.menu, bar});
    }
}

bool* DecompilerRibbon::SearchOption(unsigned command)
{
    switch (command) {
    case frame_command::kSearchUp: return &search_.searchUp;
    case frame_command::kIgnoreCase: return &search_.ignoreCase;
    case frame_command::kWholeWord: return &search_.wholeWord;
    default: return nullptr;
    }
}

void DecompilerRibbon::ShowSearchOptions()
{
    for (const Element& element : elements_) {
        const bool* option = SearchOption(element.command);
        if (!option) continue;
        const rl::RibbonPage& page = rl::kPages[element.page];
        element.bar->SetButtonIcon(frame_command::IdOf(element.command), CheckBoxPicture(page.largeSize, *option),
                                   CheckBoxPicture(page.smallSize, *option));
    }
}

wxRibbonButtonBar* DecompilerRibbon::BarOf(size_t page, unsigned command) const
{
    for (const Element& element : elements_)
        if (element.page == page && element.command == command) return element.bar;
    return nullptr;
}

const DecompilerRibbon::Element* DecompilerRibbon::ElementOf(const wxRibbonButtonBar* bar, int id) const
{
    for (const Element& element : elements_)
        if (element.bar == bar && frame_command::IdOf(element.command) == id) return &element;
    return nullptr;
}

void DecompilerRibbon::OnClicked(wxRibbonButtonBarEvent& event)
{
    const Element* element = ElementOf(event.GetBar(), event.GetId());
    if (!element) return;
    wxCommandEvent command(wxEVT_MENU, event.GetId());
    command.SetEventObject(this);
    command.SetInt(event.GetInt());
    ProcessWindowEvent(command);
}

void DecompilerRibbon::OnDropdown(wxRibbonButtonBarEvent& event)
{
    const Element* element = ElementOf(event.GetBar(), event.GetId());
    if (!element) return;
    if (std::unique_ptr<wxMenu> menu = CreateMenu(element->menu)) event.PopupMenu(menu.get());
}

std::unique_ptr<wxMenu> DecompilerRibbon::CreateMenu(rl::Menu menu) const
{
    std::unique_ptr<wxMenu> made;
    switch (menu) {
    case rl::Menu::None: return nullptr;
    case rl::Menu::Tutorials: return RibbonMenuOf(kTutorials);
    case rl::Menu::Snapshot: return RibbonMenuOf(kSnapshot);
    case rl::Menu::Favorites:
        if (sources_.favorites) made = sources_.favorites();
        break;
    case rl::Menu::RecentFiles:
        made = std::make_unique<wxMenu>();
        FillRecentFilesMenu(*made);
        break;
    case rl::Menu::Looks:
        made = std::make_unique<wxMenu>();
        for (const kvx::ApplicationLook& look : kvx::ApplicationLooks())
            made->AppendRadioItem(frame_command::IdOf(unsigned(look.id)), wxString::FromUTF8(look.menuText));
        TranslateMenu(made.get());
        break;
    case rl::Menu::Languages: made.reset(CreateLanguageMenu()); break;
    }
    return made ? std::move(made) : std::make_unique<wxMenu>();
}

void DecompilerRibbon::ApplyLook(const kvx::ApplicationLook& look)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour primary = look.systemColours ? face : LookColour(look.background);
    const wxColour secondary =
        look.systemColours ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : LookColour(look.activeCaption);
    const wxColour tertiary = look.systemColours ? face : LookColour(look.activeGradient);
    wxRibbonArtProvider& art = *GetArtProvider();
    art.SetColourScheme(primary, secondary, tertiary);
    // A hovered panel's title: black or white, whichever stands out on the
    // light or dark band the scheme puts behind it.
    const wxColour hoverBand = art.GetColour(wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_COLOUR);
    const wxColour hoverGradient = art.GetColour(wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_GRADIENT_COLOUR);
    art.SetColour(wxRIBBON_ART_PANEL_HOVER_LABEL_COLOUR,
                  ContrastingText((hoverBand.GetLuminance() + hoverGradient.GetLuminance()) / 2));
    // Labels beside the ribbon's boxes sit on the page's colour, which a dark
    // look makes dark: black or white, whichever stands out, or the theme's own.
    const wxColour page = art.GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR);
    const wxColour label = look.systemColours ? wxNullColour : ContrastingText(page.GetLuminance());
    ColourLabels(*this, label);
    Refresh();
}

void DecompilerRibbon::SetContextPage(wxRibbonPage* page)
{
    contextPage_ = page;
    const int index = GetPageNumber(page);
    if (index < 0) return;
    AddPageHighlight(size_t(index));
    HidePage(size_t(index));
    Realize();
    SetActivePage(rl::kFirstShownPage);
}

bool DecompilerRibbon::ContextPageShown() const
{
    const int index = contextPage_ ? GetPageNumber(contextPage_) : -1;
    return index >= 0 && IsPageShown(size_t(index));
}

void DecompilerRibbon::ShowContextCategory(bool show)
{
    const int index = contextPage_ ? GetPageNumber(contextPage_) : -1;
    if (index < 0 || (!show && !IsPageShown(size_t(index)))) return;
    ShowPage(size_t(index), show);
    Realize();
    SetActivePage(show ? size_t(index) : rl::kFirstShownPage);
    Refresh();
}

} // namespace kvx
