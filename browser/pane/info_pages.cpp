#include "browser/pane/info_pages.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"
#include "browser/core/current_movie.h"
#include "browser/pane/hex_view.h"
#include "controls/info_list_ctrl.h"
#include "swf/parse/swf_parse.h"

#include <wx/sizer.h>
#include <wx/utils.h>

namespace kvx {

bool CInfoPage::Create(wxWindow* parent, const wxString& title)
{
    if (!wxPanel::Create(parent, wxID_ANY)) return false;
    SetLabel(title);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    return true;
}

bool CDlgInfoGeneral::Create(wxWindow* parent)
{
    if (!CInfoPage::Create(parent, "General")) return false;
    list_ = new CInfoListCtrl;
    if (!list_->Create(this, kListId)) return false;
    GetSizer()->Add(list_, 1, wxEXPAND);
    InsertColumns();
    shownRebuilds_ = model_.ColumnRebuilds();
    return true;
}

void CDlgInfoGeneral::InsertColumns()
{
    list_->DeleteAllColumns();
    int index = 0;
    for (const kvx::InfoColumn& column : model_.Columns()) {
        std::u16string header;
        LoadLangString(header, column.stringId);
        list_->InsertColumn(index++, kvx::ToWx(header), wxLIST_FORMAT_LEFT, FromDIP(column.width));
    }
}

void CDlgInfoGeneral::ShowModel()
{
    list_->Freeze();
    list_->DeleteAllItems();
    if (model_.ColumnRebuilds() != shownRebuilds_) {
        InsertColumns();
        shownRebuilds_ = model_.ColumnRebuilds();
    }
    const int columns = list_->GetColumnCount();
    for (const kvx::InfoListModel::Row& row : model_.Rows()) {
        const long item = list_->InsertItem(list_->GetItemCount(), row.empty() ? wxString() : kvx::ToWx(row[0]));
        for (int column = 1; column < columns && size_t(column) < row.size(); ++column)
            list_->SetItem(item, column, kvx::ToWx(row[size_t(column)]));
    }
    list_->Thaw();
    // Wide enough for both the header and the cells.
    for (int column = 0; column < columns && !model_.Rows().empty(); ++column)
        list_->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
}

void CDlgInfoGeneral::ClearPage()
{
    model_.Clear();
    list_->DeleteAllItems();
}

bool CDlgInfoHex::Create(wxWindow* parent)
{
    if (!CInfoPage::Create(parent, "Hex")) return false;
    view_ = new CHexView;
    if (!view_->Create(this)) return false;
    GetSizer()->Add(view_, 1, wxEXPAND);
    return true;
}

void CDlgInfoHex::OnSetActive()
{
    CInfoPage::OnSetActive();
    if (!IsMovieOpen()) return;
    // The selection may have come while another page was in front: its
    // bytes stay marked and come into sight now.
    const int64_t start = view_->GetRangeStart();
    const int64_t length = view_->GetRangeLength();
    if (!view_->IsDataShown()) {
        wxBusyCursor wait;
        const CMySWFParse& movie = *GetSwfParser();
        const auto bytes = movie.GetBufferBytes(0, movie.GetBufferSize());
        if (!bytes.empty()) view_->ShowData(bytes.data(), bytes.size());
    }
    if (length >= 0) view_->SetDataRange(start, length, true);
}

void CDlgInfoHex::ClearPage() { view_->ClearText(); }

bool CDlgInfoMovieList::Create(wxWindow* parent, const wxString& title, int listId, std::vector<Column> columns)
{
    if (!CInfoPage::Create(parent, title)) return false;
    list_ = new CInfoListCtrl;
    if (!list_->Create(this, listId)) return false;
    GetSizer()->Add(list_, 1, wxEXPAND);
    int index = 0;
    for (const Column& column : columns)
        list_->InsertColumn(index++, kvx::ToWx(LangString(column.stringId)), wxLIST_FORMAT_LEFT, FromDIP(column.width));
    return true;
}

void CDlgInfoMovieList::ShowRows(const std::vector<kvx::MovieListRow>& rows)
{
    list_->Freeze();
    list_->DeleteAllItems();
    const int columns = list_->GetColumnCount();
    for (const kvx::MovieListRow& row : rows) {
        const long item = list_->InsertItem(list_->GetItemCount(), row.empty() ? wxString() : kvx::ToWx(row[0]));
        for (int column = 1; column < columns && size_t(column) < row.size(); ++column)
            list_->SetItem(item, column, kvx::ToWx(row[size_t(column)]));
    }
    list_->Thaw();
}

void CDlgInfoMovieList::ClearPage() { list_->DeleteAllItems(); }

bool CDlgInfoInstance::Create(wxWindow* parent)
{
    return CDlgInfoMovieList::Create(parent, "Instance", kListId, {{62133, 100}, {62137, 100}, {62140, 300}});
}

void CDlgInfoInstance::ListInstances(const std::vector<CSWFFrame*>& frames, CSWFTag* root)
{
    ShowRows(kvx::InstanceRows(frames, root));
}

bool CDlgInfoLabel::Create(wxWindow* parent)
{
    return CDlgInfoMovieList::Create(parent, "Label", kListId, {{62142, 100}, {62140, 100}, {62143, 100}});
}

void CDlgInfoLabel::ListLabels(const std::vector<CSWFFrame*>& frames) { ShowRows(kvx::LabelRows(frames)); }

} // namespace kvx
