/*
 * Fills a report list with one row for each component class the index says the movie uses. On
 * activation the page takes the class names from the component index, looks up each one's icon, id
 * and description there, and asks the resource tree for the sprites behind it. The index also
 * keeps the flag that says its used classes have been listed, so a second activation leaves the
 * rows as they are. The tree is optional and is changed along the way: an item found by component
 * id gets the component image.
 */
#include "browser/pane/info_component_page.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"
#include "browser/core/component_index.h"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_images.h"
#include "controls/notice_strip.h"
#include "swf/parse/swf_tag.h"
#include "util/utf.h"

#include <set>
#include <variant>
#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace kvx {

namespace {

// Id of the text shown in the three sprite columns when no sprite record was found.
constexpr unsigned kNull = 256;

// The component's own icon, else the default one, at the default one's size.
wxBitmap ComponentIcon(const std::string& path, const wxSize& size)
{
    // The path is checked first because wxImage logs an error for a missing file. Both branches
    // ask for the same size, as the images of a wxImageList share one.
    wxImage image;
    if (!path.empty() && wxFileExists(wxString::FromUTF8(path)) && image.LoadFile(wxString::FromUTF8(path)) &&
        image.IsOk())
        return wxBitmap(image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
    return wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, size);
}

} // namespace

bool CDlgInfoComponent::Create(wxWindow* parent)
{
    if (!CInfoPage::Create(parent, "Components")) return false;
    hint_ = new CNoticeStrip;
    hint_->Create(this);
    GetSizer()->Add(hint_, 0, wxEXPAND);
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize,
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    GetSizer()->Add(list_, 1, wxEXPAND);
    const struct {
        unsigned id;
        int width;
    } columns[] = {{247, 200}, {62007, 150}, {246, 100}, {62121, 600}, {255, 240}};
    int index = 0;
    for (const auto& column : columns)
        list_->InsertColumn(index++, kvx::ToWx(LangString(column.id)), wxLIST_FORMAT_LEFT, FromDIP(column.width));
    return true;
}

void CDlgInfoComponent::OnSetActive()
{
    CInfoPage::OnSetActive();
    CComponentIndex& index = CComponentIndex::GetInstance();
    // Set ahead of the early returns, so that the hint follows the index even when the rows stay.
    hint_->SetNotice(index.KnowsComponents() ? wxString() : kvx::ToWx(ComponentSetupHint()));
    if (!index.HasEntries()) {
        list_->DeleteAllItems();
        return;
    }
    if (index.UsedClassesListed()) return;
    list_->DeleteAllItems();
    index.SetUsedClassesListed(true);
    const CComponentList components = index.CurrentList();
    const std::set<std::string> classes = index.UsedClasses();

    const wxSize iconSize = FromDIP(wxSize(16, 16));
    auto* icons = new wxImageList(iconSize.x, iconSize.y, true, 1);
    // The set is walked in the same order here and for the rows below, so icon n belongs to row n
    // and the row number serves as the image index. Skipping a class in one loop alone would shift
    // the icons.
    for (const std::string& className : classes) icons->Add(ComponentIcon(components.GetIconPathByClass(className), iconSize));
    // AssignImageList hands the image list over to the control, which deletes it.
    list_->AssignImageList(icons, wxIMAGE_LIST_SMALL);

    const std::u16string null = LangString(kNull);
    long row = 0;
    for (const std::string& className : classes) {
        const std::string id = components.GetIdByClass(className);
        list_->InsertItem(row, wxString::FromUTF8(id), int(row));
        std::string spriteText;
        std::string idText;
        const CSWFTag* last = nullptr;
        if (tree_) {
            const kvx::TreeItemId byId = tree_->FindSpriteItemByClass(Utf8ToWideString(id));
            if (byId != kvx::kNoItem) {
                tree_->SetItemImage(byId, kvx::kImageComponent);
                if (CSWFTag* const* record = std::get_if<CSWFTag*>(&tree_->GetItemData(byId))) {
                    last = *record;
                    spriteText = last->FormatLabel(true, true) + ",";
                    idText = std::to_string(last->characterId) + ",";
                }
            }
            // The lookup by class name adds to the texts of the lookup by id and takes over last.
            // With characters 12 and 15 found, idText grows from "12," to "12,15" and the tag name
            // comes from 15.
            const kvx::TreeItemId byClass = tree_->FindSpriteItemByClass(Utf8ToWideString(className));
            if (byClass != kvx::kNoItem) {
                if (CSWFTag* const* record = std::get_if<CSWFTag*>(&tree_->GetItemData(byClass))) {
                    last = *record;
                    spriteText += last->FormatLabel(true, true);
                    idText += std::to_string(last->characterId);
                }
            }
        }
        if (last) {
            list_->SetItem(row, 1, wxString::FromUTF8(spriteText));
            list_->SetItem(row, 2, wxString::FromUTF8(std::string(last->GetTagName())));
            list_->SetItem(row, 3, wxString::FromUTF8(idText));
        } else {
            for (int column = 1; column <= 3; ++column) list_->SetItem(row, column, kvx::ToWx(null));
        }
        const std::string tooltip = components.GetTooltipByClass(className);
        list_->SetItem(row, 4, wxString::FromUTF8(tooltip.empty() ? id : tooltip));
        ++row;
    }
}

void CDlgInfoComponent::ClearPage() { list_->DeleteAllItems(); }

} // namespace kvx
