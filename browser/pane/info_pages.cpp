/*
 * Builds the information sheet's list and hex pages as panels with a vertical sizer. The General
 * page keeps a model that its virtual list reads while painting, so a caller changes the model and
 * then calls ShowModel to bring columns, row count and widths in line. The Instance and Label
 * pages copy their rows into an ordinary list instead. The Hex page loads the movie's bytes on
 * activation, if a movie is open and the view shows none yet.
 */
#include "browser/pane/info_pages.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"
#include "browser/core/current_movie.h"
#include "browser/pane/hex_view.h"
#include "controls/info_list_ctrl.h"
#include "swf/parse/swf_parse.h"

#include <algorithm>
#include <functional>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace kvx {

// The title is kept as the panel's label, which the sheet reads back for the tab. Derived pages
// call this first, since they add their controls to the sizer made here.
bool CInfoPage::Create(wxWindow* parent, const wxString& title)
{
    if (!wxPanel::Create(parent, wxID_ANY)) return false;
    SetLabel(title);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    return true;
}

namespace {

// Room beside a cell's text.
constexpr int kCellPadding = 12;
// Of each column, the cells with the most characters are measured: a list of
// a whole movie's shapes is sized at once.
constexpr size_t kMeasuredCells = 32;

// The rows whose cell in the column has the most characters.
std::vector<size_t> LongestCells(const std::vector<kvx::InfoListModel::Row>& rows, size_t column)
{
    std::vector<std::pair<size_t, size_t>> lengths;  // characters, row
    lengths.reserve(rows.size());
    // Rows too short to have this column are left out, so ShowModel can index the returned rows
    // without a check.
    for (size_t row = 0; row < rows.size(); ++row)
        if (column < rows[row].size()) lengths.emplace_back(rows[row][column].size(), row);
    const size_t kept = std::min(lengths.size(), kMeasuredCells);
    // Moves the longest cells to the front without sorting them or the rest, so a long list costs
    // about one pass. Among equal lengths the higher row number wins a place. With 32 cells or
    // fewer, kept equals the size and every cell is measured.
    std::nth_element(lengths.begin(), lengths.begin() + kept, lengths.end(), std::greater<>());
    std::vector<size_t> longest;
    for (size_t i = 0; i < kept; ++i) longest.push_back(lengths[i].second);
    return longest;
}

// Rows are read from the model as they come into sight, so that a list of
// tens of thousands of rows fills at once.
class ModelList : public CInfoListCtrl {
public:
    explicit ModelList(const kvx::InfoListModel& model) : model_(model) {}

private:
    wxString OnGetItemText(long item, long column) const override
    {
        // Rows may be shorter than the column count, and the list's row count can lag behind the
        // model; both cases give a blank cell.
        const auto& rows = model_.Rows();
        if (item < 0 || size_t(item) >= rows.size() || column < 0 || size_t(column) >= rows[size_t(item)].size())
            return wxString();
        return kvx::ToWx(rows[size_t(item)][size_t(column)]);
    }

    const kvx::InfoListModel& model_;
};

} // namespace

bool CDlgInfoGeneral::Create(wxWindow* parent)
{
    if (!CInfoPage::Create(parent, "General")) return false;
    list_ = new ModelList(model_);
    if (!list_->Create(this, kListId, wxLC_VIRTUAL)) return false;
    GetSizer()->Add(list_, 1, wxEXPAND);
    InsertColumns();
    // Remembers which column set is on screen, so that ShowModel replaces the columns only after
    // the model has rebuilt its own.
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
    if (model_.ColumnRebuilds() != shownRebuilds_) {
        // With no rows left, the control has no cells to ask for while its columns are replaced.
        list_->SetItemCount(0);
        InsertColumns();
        shownRebuilds_ = model_.ColumnRebuilds();
    }
    // The old rows' selection does not carry over to new ones.
    list_->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list_->SetItemCount(long(model_.Rows().size()));
    list_->Refresh();
    list_->Thaw();
    // Wide enough for both the header and the cells.
    const int columns = list_->GetColumnCount();
    // An empty list keeps its present column widths.
    if (model_.Rows().empty()) return;
    wxClientDC measure(list_);
    measure.SetFont(list_->GetFont());
    for (int column = 0; column < columns; ++column) {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list_->GetColumn(column, header);
        int width = measure.GetTextExtent(header.GetText()).x;
        // Character count only stands in for width: in a proportional font a shorter text can be
        // wider, so several candidates are measured. A 40 pixel header over a widest cell of 90
        // gives 90 + 12 = 102 pixels at 100% scaling.
        for (size_t row : LongestCells(model_.Rows(), size_t(column)))
            width = std::max(width, measure.GetTextExtent(kvx::ToWx(model_.Rows()[row][size_t(column)])).x);
        list_->SetColumnWidth(column, width + list_->FromDIP(kCellPadding));
    }
}

void CDlgInfoGeneral::ClearPage()
{
    // The count has to follow the model down to 0, as the virtual list holds no rows of its own.
    model_.Clear();
    list_->SetItemCount(0);
    list_->Refresh();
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
    // Start and length are read before ShowData, which drops the mark; SetDataRange then puts it
    // back. A length of -1 means there was none.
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
    // Cells beyond the last column are dropped and missing ones stay blank: a row of two cells in
    // a three-column list fills columns 0 and 1.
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
