/*
 * Turns parsed movie records into rows of text cells for a list whose columns depend on its kind.
 * Public operations first go through Prepare, which drops the old rows and switches the kind, and
 * then append rows through a helper shared by similar kinds. A row has no link to its columns
 * except position, so the cells pushed here must match the column table in number and order.
 * Placement rows also look up the placed character in the current movie's tree.
 */
#include "browser/core/info_list.h"

#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/value_texts.h"

#include <charconv>
#include <cstdio>

namespace kvx {

namespace {

// Header string ids.
constexpr unsigned kCharacter = 62120, kTagId = 62121, kUseCharacters = 62122, kShape = 62123, kUseImages = 62124,
                   kImage = 62126, kSound = 62127, kFont = 62128, kText = 62129, kUseFonts = 62130, kFrame = 62131,
                   kLayer = 62132, kName = 62133, kPosition = 62134, kTransform = 62135, kColorEffect = 62136,
                   kButton = 62138, kProperty = 62148, kValue = 62149;

// Indexed by the numeric value of InfoListKind, so the entries must stay in the enum's order:
// FramePlacements is 6 and finds the seven columns that start with the frame, FrameObjects is 8
// and finds the same columns without it. A new kind needs its entry at the matching place, or
// InfoColumns reads the wrong columns or runs past the end.
const std::vector<InfoColumn> kColumns[] = {
    {{kCharacter, 100}, {kTagId, 50}, {kUseCharacters, 300}},
    {{kShape, 50}, {kTagId, 50}, {kUseImages, 200}},
    {{kImage, 50}, {kTagId, 50}},
    {{kSound, 50}, {kTagId, 50}},
    {{kFont, 50}, {kTagId, 50}},
    {{kText, 50}, {kTagId, 50}, {kUseFonts, 200}},
    {{kFrame, 40}, {kLayer, 40}, {kCharacter, 100}, {kName, 100}, {kPosition, 100}, {kTransform, 100},
     {kColorEffect, 100}},
    {{kButton, 50}, {kTagId, 50}, {kUseCharacters, 300}},
    {{kLayer, 40}, {kCharacter, 100}, {kName, 100}, {kPosition, 100}, {kTransform, 100}, {kColorEffect, 100}},
    {{kProperty, 300}, {kValue, 600}},
    {{kProperty, 300}, {kValue, 600}},
};

std::u16string Number(uint64_t value) { return TreeText(std::to_string(value)); }

// "%g": six significant digits, whatever the locale.
std::string General(double value)
{
    // Six significant digits with sign, point and exponent fit well within 32 characters. to_chars
    // writes no terminating null, so the string is built from the end pointer it returns. 31.95
    // gives "31.95" and 1234567 gives "1.23457e+06".
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

bool HasUsesColumn(InfoListKind kind)
{
    // Must name the same kinds whose column table entry has a third, "uses" column; ListRecords
    // relies on it to decide whether a row gets two cells or three.
    return kind == InfoListKind::Characters || kind == InfoListKind::Shapes || kind == InfoListKind::Texts ||
           kind == InfoListKind::Buttons;
}

} // namespace

const std::vector<InfoColumn>& InfoColumns(InfoListKind kind) { return kColumns[int(kind)]; }

std::string FormatBoundsText(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    // A pixel is 20 twips. The extents are widened to 64 bits before subtracting, since the
    // distance between two int32 values can overflow int32. With x from -20 to 200 and y from 0 to
    // 110 the text is "(-1, 0)[11 x 5.5]".
    return "(" + General(xmin / 20.0) + ", " + General(ymin / 20.0) + ")[" +
           General((int64_t(xmax) - xmin) / 20.0) + " x " + General((int64_t(ymax) - ymin) / 20.0) + "]";
}

std::string FormatSizeText(uint64_t value)
{
    // The longest result is 20 decimal digits, 16 hex digits, "(0x", ")" and the null, 41
    // characters in all. 255 gives "255(0xff)".
    char text[48];
    std::snprintf(text, sizeof text, "%llu(0x%llx)", static_cast<unsigned long long>(value),
                  static_cast<unsigned long long>(value));
    return text;
}

void InfoListModel::Prepare(InfoListKind kind)
{
    // Rows go even when the kind stays the same, so that a refill never appends to the previous
    // list. A new model already has the kind Characters, so listing characters first leaves the
    // rebuild count at 0.
    rows_.clear();
    if (kind == kind_) return;
    kind_ = kind;
    ++columnRebuilds_;
}

void InfoListModel::ListRecords(InfoListKind kind, const std::vector<CSWFTag*>& records)
{
    Prepare(kind);
    for (const CSWFTag* record : records) {
        if (!record) continue;
        Row row;
        // The first cell is a label for characters and a running number for the other kinds. The
        // sequence is widened before adding 1, so the largest value does not wrap to 0; sequence 0
        // shows as 1.
        if (kind == InfoListKind::Characters) row.push_back(TreeText(record->FormatLabel(true, false)));
        else row.push_back(Number(uint64_t(record->sequence) + 1));
        row.push_back(Number(record->characterId));
        if (HasUsesColumn(kind)) row.push_back(TreeText(record->GetChildLabels()));
        rows_.push_back(std::move(row));
    }
}

void InfoListModel::ListCharacters(const std::vector<CSWFTag*>& records) { ListRecords(InfoListKind::Characters, records); }
void InfoListModel::ListShapes(const std::vector<CSWFTag*>& records) { ListRecords(InfoListKind::Shapes, records); }
void InfoListModel::ListImages(const std::vector<CSWFTag*>& records) { ListRecords(InfoListKind::Images, records); }
void InfoListModel::ListSounds(const std::vector<CSWFTag*>& records) { ListRecords(InfoListKind::Sounds, records); }
void InfoListModel::ListFonts(const std::vector<CSWFTag*>& records) { ListRecords(InfoListKind::Fonts, records); }
void InfoListModel::ListTexts(const std::vector<CSWFTag*>& records) { ListRecords(InfoListKind::Texts, records); }
void InfoListModel::ListButtons(const std::vector<CSWFTag*>& records) { ListRecords(InfoListKind::Buttons, records); }

void InfoListModel::AddPlacementRows(const CSWFFrame& frame, bool withFrame)
{
    CSWFSpriteTag* root = GetSwfParser()->GetRoot();
    for (const auto& character : frame.Characters()) {
        if (!character.value) continue;
        const CSWFCharacterVal& value = *character.value;
        Row row;
        // The frame cell exists only for FramePlacements, whose columns start with the frame;
        // FrameObjects starts with the layer. Frame numbers count from 0 and are shown from 1.
        if (withFrame) row.push_back(Number(uint64_t(frame.frameNumber) + 1));
        row.push_back(Number(value.depth));
        // An id that is not found, or a movie without a root, gives an empty cell instead of
        // dropping the row, which keeps the later cells under their own columns.
        CSWFTag* placed = root ? root->FindById(value.characterId, false) : nullptr;
        row.push_back(placed ? TreeText(placed->FormatLabel(false, false)) : std::u16string());
        row.push_back(TreeText(value.name));
        row.push_back(TreeText(FormatPositionText(value.matrix)));
        row.push_back(TreeText(FormatScaleText(value.matrix)));
        row.push_back(TreeText(FormatColorTransformText(value.colorTransform)));
        rows_.push_back(std::move(row));
    }
}

void InfoListModel::ListFramePlacements(const std::vector<CSWFTag*>& sprites)
{
    Prepare(InfoListKind::FramePlacements);
    for (const CSWFTag* record : sprites) {
        // The cast gives null both for a null entry and for a record that is no sprite, so one
        // test skips both.
        const auto* sprite = dynamic_cast<const CSWFSpriteTag*>(record);
        if (!sprite) continue;
        for (const auto& frame : sprite->Frames()) AddPlacementRows(*frame, true);
    }
}

void InfoListModel::ListFrameObjects(const CSWFFrame* frame)
{
    Prepare(InfoListKind::FrameObjects);
    if (frame) AddPlacementRows(*frame, false);
}

void InfoListModel::ShowScriptProperties(const CSWFTag* record, int lineCount)
{
    // Runs before the null test so that selecting nothing still switches the columns and removes
    // the rows of the former selection.
    Prepare(InfoListKind::ScriptProperties);
    if (!record) return;
    rows_.push_back({u"Tag ID", Number(record->characterId)});
    // Formatted as a signed number; passing it through Number would turn -1 into a huge unsigned
    // value.
    rows_.push_back({u"Line Count", TreeText(std::to_string(lineCount))});
}

void InfoListModel::ShowObjectProperties(const CSWFTag* record)
{
    Prepare(InfoListKind::ObjectProperties);
    if (record) AddObjectRows(*record, record->characterId, record->recordOffset);
}

void InfoListModel::ShowReplacedObjectProperties(const CSWFTag& opened, const CSWFTag* replacement)
{
    Prepare(InfoListKind::ObjectProperties);
    // Only the source of the other properties changes; id and offset come from the opened record
    // in both cases.
    AddObjectRows(replacement ? *replacement : opened, opened.characterId, opened.recordOffset);
}

void InfoListModel::AddObjectRows(const CSWFTag& record, uint16_t id, uint64_t offset)
{
    const TwipsRect& bounds = record.bounds;
    rows_.push_back({u"Tag Type", TreeText(std::string(record.GetTagName()) + "(" +
                                           std::to_string(record.tagCode) + ")")});
    rows_.push_back({u"Tag ID", Number(id)});
    rows_.push_back({u"Data Size", TreeText(FormatSizeText(record.recordLength))});
    rows_.push_back({u"Offset", TreeText(FormatSizeText(offset))});
    rows_.push_back({u"Bounds", TreeText(FormatBoundsText(bounds.xmin, bounds.xmax, bounds.ymin, bounds.ymax))});
    for (const CSWFTag::Property& property : record.Properties())
        rows_.push_back({TreeText(property.name), TreeText(property.value)});
}

} // namespace kvx
