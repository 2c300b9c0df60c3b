// The General page's list as data: which kind of list it is now (and so
// which columns it has) and its rows. Each operation refills it; the page's
// window shows it. Texts are UTF-16 for the list; header texts are string
// ids the window translates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class CSWFFrame;
class CSWFTag;

enum class InfoListKind : int {
    Characters = 0,
    Shapes = 1,
    Images = 2,
    Sounds = 3,
    Fonts = 4,
    Texts = 5,
    FramePlacements = 6,
    Buttons = 7,
    FrameObjects = 8,
    ScriptProperties = 9,
    ObjectProperties = 10,
};

struct InfoColumn {
    unsigned stringId;
    int width;  // pixels
};

// The columns of a list kind, left to right.
const std::vector<InfoColumn>& InfoColumns(InfoListKind kind);

class InfoListModel {
public:
    using Row = std::vector<std::u16string>;

    InfoListKind Kind() const { return kind_; }
    const std::vector<InfoColumn>& Columns() const { return InfoColumns(kind_); }
    const std::vector<Row>& Rows() const { return rows_; }
    // Counts the times the columns were rebuilt: a list of the kind it
    // already is only loses its rows.
    int ColumnRebuilds() const { return columnRebuilds_; }

    // One row per record; null entries are skipped.
    void ListCharacters(const std::vector<CSWFTag*>& records);
    void ListShapes(const std::vector<CSWFTag*>& records);
    void ListImages(const std::vector<CSWFTag*>& records);
    void ListSounds(const std::vector<CSWFTag*>& records);
    void ListFonts(const std::vector<CSWFTag*>& records);
    void ListTexts(const std::vector<CSWFTag*>& records);
    void ListButtons(const std::vector<CSWFTag*>& records);
    // Every placement of every frame of each sprite.
    void ListFramePlacements(const std::vector<CSWFTag*>& sprites);
    // Null leaves the list empty with its columns.
    void ListFrameObjects(const CSWFFrame* frame);
    // "Tag ID" and "Line Count"; null gives no rows.
    void ShowScriptProperties(const CSWFTag* record, int lineCount);
    void ShowObjectProperties(const CSWFTag* record);
    // A record of the opened movie with a pending replacement: the
    // replacement's properties (type, size, bounds and the rest) under the
    // opened record's id and offset, which a preview movie of its own
    // numbers and places anew. Without a replacement the opened record's.
    void ShowReplacedObjectProperties(const CSWFTag& opened, const CSWFTag* replacement);

    // Rows go, columns and kind stay.
    void Clear() { rows_.clear(); }

private:
    void Prepare(InfoListKind kind);
    void ListRecords(InfoListKind kind, const std::vector<CSWFTag*>& records);
    void AddPlacementRows(const CSWFFrame& frame, bool withFrame);
    // The record's rows, with the id and offset given.
    void AddObjectRows(const CSWFTag& record, uint16_t id, uint64_t offset);

    InfoListKind kind_ = InfoListKind::Characters;
    std::vector<Row> rows_;
    int columnRebuilds_ = 0;
};

// "(%g, %g)[%g x %g]" of a rectangle in twips, in pixels.
std::string FormatBoundsText(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);
// "%d(0x%x)".
std::string FormatSizeText(uint64_t value);

} // namespace kvx
