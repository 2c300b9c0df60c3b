/*
 * Turns the movie's definition records into objects of the page's "tags" array. BuildDefinition
 * enters a character's id in definedIds_, raises idCounter_ to it and passes the record to the
 * builder for its tag code; BuildDisplayList later drops placements whose id is not in that set,
 * so definitions have to be built before the timelines that place them. Shape building reports a
 * bitmap fill through bitmapFill_, which is cleared before a shape and read after it.
 * WriteGlyphPath likewise leaves its path in the shared text_ stream, where BuildFont picks it up.
 * Buttons and texts append themselves to root_, the other kinds to the root passed in.
 */
#include "web/html5/html5_writer.h"

#include "model/import/swf_importer.h"
#include "model/library/library.h"
#include "model/library/library.h"
#include "model/shape/morph_shape.h"
#include "model/text/edit_text_blocks.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/value/swf_conversions.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/button_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "util/utf.h"
#include "web/html5/matrix_text.h"

namespace kvx {

namespace {

// Null both for an id the library does not hold and for a component of another type, so a caller
// that has checked for null may static_cast to the class of `type`. The lookup uses the low 16
// bits of the id.
zelObj* FindComponent(const zelLibrary& library, int id, uint32_t type)
{
    zelObj* component = library.FindComponent(uint16_t(id));
    return component && component->IsType(type) ? component : nullptr;
}

// A paragraph's alignment in the edit text's codes (1 right, 2 centre, 3
// justify); 0 for a left one.
int EditTextAlignmentOf(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::kRight: return 1;
    case TextAlignment::kCenter: return 2;
    case TextAlignment::kJustify: return 3;
    case TextAlignment::kLeft: break;
    }
    // Zero also tells BuildEditText to leave a run's "align" out, so that the alignment of the
    // whole text applies.
    return 0;
}

// Colours are compared without alpha, as FormatColor is given only red, green and blue. A field
// missing from this comparison would be lost when runs join, because the joined run keeps the
// first span's values.
bool SameFormat(const TextSpan& a, const TextSpan& b)
{
    return a.face == b.face && a.bold == b.bold && a.italic == b.italic && a.url == b.url && a.target == b.target &&
           a.size == b.size && a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.letterSpacing == b.letterSpacing && a.underline == b.underline;
}

// The block's runs: neighbouring spans of one format joined, empty ones
// left out; a block without text keeps one empty run in its first format.
std::vector<TextSpan> RunsOf(const TextBlock& block)
{
    std::vector<TextSpan> runs;
    for (const TextSpan& span : block.spans) {
        // Skipped before the comparison, so an empty span of another format does not part its
        // neighbours: "ab", "" and "cd" with equal formats around the empty one give a single run
        // "abcd".
        if (span.text.empty()) continue;
        if (!runs.empty() && SameFormat(runs.back(), span))
            runs.back().text += span.text;
        else
            runs.push_back(span);
    }
    // The block must have at least one span, even if its text is empty. The empty run gives a
    // blank line a record of its own, with a font size and a line number.
    if (runs.empty()) runs.push_back(block.spans.front());
    return runs;
}

zelMatrix ModelMatrix(const SWFMatrix& swf)
{
    zelMatrix matrix;
    MatrixFromSwf(swf, matrix);
    return matrix;
}

// The state-change names of a button condition; several bits or a key
// press name none.
const char* ConditionName(uint16_t condition)
{
    // Indexed by bit number: condition 8 is bit 3, "OverDownToOverUp", the release that
    // BuildButton assigns to the actions of a DefineButton.
    static constexpr const char* kNames[] = {"IdleToOverUp",      "OverUpToIdle",      "OverUpToOverDown",
                                             "OverDownToOverUp",  "OverDownToOutDown", "OutDownToOverDown",
                                             "OutDownToIdle",     "IdleToOverDown"};
    // Equality instead of a bit test: 8 has a name, while 9, with bits 0 and 3 set, matches no
    // single bit and gives null, as do 0 and values from 256 up.
    for (unsigned bit = 0; bit < 8; ++bit)
        if (condition == 1u << bit) return kNames[bit];
    return nullptr;
}

// Pixels with the sign applied; never "-0".
double Flip(int64_t value, double unit, int sign) { return value / unit * sign + 0.0; }

std::string Utf8(std::u16string_view text) { return WideToNativeUtf8(text); }

} // namespace

// Writes the shapes that stand in for originals at certain placements. It has to run before the
// display lists that use them, since PlacedId hands out the copies' ids and BuildDisplayList
// accepts only ids found in definedIds_.
void CHtml5Writer::BuildPlacedCopies(Json::Value& root)
{
    std::set<uint16_t> built;
    for (const auto& [placement, id] : placedCopies_) {
        const zelObj* shape = FindComponent(*library_, id, GObjShape);
        // Several placements may share one copy, which is written once. The shape is looked up
        // first, so an id without a shape never reaches definedIds_ through here.
        if (!shape || !built.insert(id).second) continue;
        definedIds_.insert(id);
        if (id > idCounter_) idCounter_ = id;
        Json::Value object(Json::objectValue);
        object["type"] = 2;
        object["id"] = id;
        bitmapFill_ = false;
        BuildShapeObject(static_cast<const zelShape&>(*shape), object, 0, false);
        if (bitmapFill_) bitmapFilledIds_.insert(id);
        root["tags"].append(object);
    }
}

// The key pairs the record offset of the placing frame with the original id, so the same character
// can be a copy in one frame and itself in another. Without an entry the id comes back unchanged.
int CHtml5Writer::PlacedId(uint16_t id, uint32_t offset) const
{
    const auto copy = placedCopies_.find({offset, id});
    return copy == placedCopies_.end() ? id : copy->second;
}

void CHtml5Writer::BuildDefinition(const CSWFParse& movie, const CSWFTag& record, Json::Value& root)
{
    const int id = record.characterId;
    // Entered before the tag code is known to be supported; the default case takes it out again.
    definedIds_.insert(id);
    if (id > idCounter_) idCounter_ = id;
    switch (record.tagCode) {
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4: {
        bitmapFill_ = false;
        Json::Value object(Json::objectValue);
        object["type"] = 2;
        object["id"] = id;
        // A shape the library lacks still gets an object with its type and id, so placements of
        // the id have something to refer to.
        if (const zelObj* shape = FindComponent(*library_, id, GObjShape))
            BuildShapeObject(static_cast<const zelShape&>(*shape), object, 0, false);
        root["tags"].append(object);
        if (bitmapFill_) bitmapFilledIds_.insert(id);
        break;
    }
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2: {
        bitmapFill_ = false;
        Json::Value object(Json::objectValue);
        object["type"] = 2;
        object["id"] = id;
        BuildMorphShapeObject(object, record);
        root["tags"].append(object);
        if (bitmapFill_) bitmapFilledIds_.insert(id);
        break;
    }
    case TagCode::DefineSprite: {
        Json::Value object(Json::objectValue);
        object["type"] = 39;
        object["id"] = id;
        // For a record that is no sprite tag the cast gives null: the count is 0 and
        // BuildDisplayList leaves an empty "ShowFrame" array.
        const auto* sprite = dynamic_cast<const CSWFSpriteTag*>(&record);
        object["FrameCount"] = Json::UInt(sprite ? sprite->Frames().size() : 0);
        // The sprite's own bounds go along because BuildFilters measures the filter regions of the
        // objects placed in it against them.
        BuildDisplayList(object, record, movie, &record.bounds);
        root["tags"].append(object);
        break;
    }
    case TagCode::DefineButton:
    case TagCode::DefineButton2: BuildButton(movie, record); break;
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3: BuildFont(root, record); break;
    case TagCode::DefineText:
    case TagCode::DefineText2:
    case TagCode::DefineEditText: {
        Json::Value object(Json::objectValue);
        // BuildText appends the object to the page itself; appending it here too would write the
        // text twice.
        BuildText(object, record, movie);
        break;
    }
    // Adds no object, yet is kept out of the default case, which would report it as unsupported
    // and remove its id from definedIds_.
    case TagCode::CsmTextSettings: break;
    default:
        RecordUnsupportedFeature(record.tagCode);
        // Without an object on the page the id must not count as defined, or display lists would
        // place it. idCounter_ keeps its raised value.
        definedIds_.erase(id);
        break;
    }
}

// Writes one "record" item for each state a button record appears in, and one "action" for each
// condition whose code yields statements. Both button tags are first brought to the same two
// lists, so the loops below serve either version.
void CHtml5Writer::BuildButton(const CSWFParse& movie, const CSWFTag& record)
{
    Json::Value object(Json::objectValue);
    object["type"] = 7;
    object["id"] = record.characterId;
    RecordReader body(movie.GetRecordBody(record));
    std::vector<ButtonRecord> records;
    std::vector<ButtonCondAction> conditions;
    if (record.tagCode == TagCode::DefineButton2) {
        DefineButton2Record button = ReadDefineButton2(body);
        records = std::move(button.records);
        conditions = std::move(button.conditions);
    } else {
        DefineButtonRecord button = ReadDefineButton(body);
        records = std::move(button.records);
        // A DefineButton's actions run when the button is released.
        if (button.actions) conditions.push_back({0, 8, *button.actions});
    }
    static constexpr const char* kStates[] = {"up", "over", "down", "hit"};
    for (const ButtonRecord& entry : records) {
        // Looked up only for its bounds, which BuildFilters needs; if the character is not found,
        // the item is written without filters.
        const CSWFTag* placed = movie.GetRoot() ? movie.GetRoot()->FindById(entry.characterId, true) : nullptr;
        for (unsigned state = 0; state < 4; ++state) {
            // The shift binds before the "&", so bit 0 is up, 1 over, 2 down and 3 hit. Flags of 5
            // give two items, "up" and "down", alike but for the state.
            if (!(entry.flags & 1u << state)) continue;
            Json::Value item(Json::objectValue);
            item["depth"] = entry.depth;
            item["shapeid"] = entry.characterId;
            item["state"] = kStates[state];
            item["transform"] = MatrixText(ModelMatrix(entry.matrix));
            if (!entry.filters.filters.empty())
                BuildFilters(item, entry.filters.filters, placed ? &placed->bounds : nullptr);
            object["record"].append(item);
        }
    }
    for (const ButtonCondAction& condition : conditions) {
        Json::Value action(Json::objectValue);
        if (!BuildFrameActions(condition.actions.data(), condition.actions.size(), action)) continue;
        // Set only when the condition is exactly one named state change; other actions are written
        // without "cond".
        if (const char* name = ConditionName(condition.condition)) action["cond"] = name;
        object["action"].append(action);
    }
    (*root_)["tags"].append(object);
}

// Writes the outline as SVG path commands into text_, replacing what it held, so the caller must
// take the string before the next glyph. Coordinates are divided by `unit`, and a ySign of -1
// turns the y axis over.
void CHtml5Writer::WriteGlyphPath(const zelShape& glyph, double unit, int ySign)
{
    text_.str("");
    for (const auto& record : glyph.records) {
        switch (record->Kind()) {
        case ShapeRecordStyleChange: {
            // Moves are absolute ("M"), while edges are relative to the point reached ("l" and
            // "q").
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            text_ << 'M' << change.moveX / unit << ' ' << Flip(change.moveY, unit, ySign);
            break;
        }
        case ShapeRecordStraightEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            text_ << 'l' << edge.dx / unit << ' ' << Flip(edge.dy, unit, ySign);
            break;
        }
        case ShapeRecordCurvedEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            // The record gives the anchor relative to the control point, but "q" wants both
            // relative to the start of the curve, hence the sum, in 64 bits so that it cannot
            // overflow. Control (10, 0) and anchor (0, 10) with unit 1 and ySign -1 give "q10 0 10
            // -10".
            const int64_t ex = int64_t(edge.controlDx) + edge.anchorDx;
            const int64_t ey = int64_t(edge.controlDy) + edge.anchorDy;
            text_ << 'q' << edge.controlDx / unit << ' ' << Flip(edge.controlDy, unit, ySign) << ' ' << ex / unit << ' '
                  << Flip(ey, unit, ySign);
            break;
        }
        default: break;
        }
    }
}

void CHtml5Writer::BuildFont(Json::Value& root, const CSWFTag& record)
{
    const int id = record.characterId;
    const zelObj* component = FindComponent(*library_, id, GObjFont);
    if (!component) return;
    const zelFont& font = static_cast<const zelFont&>(*component);
    // Without character codes the glyphs cannot be matched to text, so no font object is written.
    if (font.CodeTable().empty()) return;
    Json::Value object(Json::objectValue);
    object["id"] = id;
    object["type"] = 10;
    object["name"] = font.faceName;
    object["fonts"] = Json::Value(Json::arrayValue);
    // Paths are in 1024ths of the em whatever the movie's version:
    // DefineFont and DefineFont2 glyphs have 1024 units to the em,
    // DefineFont3 glyphs 20480.
    constexpr int kUnitsPerEm = 1024;
    const double unit = record.tagCode == TagCode::DefineFont3 ? 20.0 : 1.0;
    const auto& codes = font.CodeTable();
    const auto& shapes = font.ImportedShapes();
    // Codes, shapes and advances run in parallel by index; the shorter of codes and shapes ends
    // the loop, and a missing advance is merely left out.
    for (size_t i = 0; i < codes.size() && i < shapes.size(); ++i) {
        if (!shapes[i] || !shapes[i]->shape) continue;
        WriteGlyphPath(*shapes[i]->shape, unit, -1);
        const std::string data = text_.str();
        // A glyph that draws nothing gets no entry, and so no advance either.
        if (data.empty()) continue;
        Json::Value glyph(Json::objectValue);
        glyph["code"] = Utf8(std::u16string(1, char16_t(codes[i])));
        glyph["data"] = data;
        // Divided by 20 whatever the tag, unlike the outline, whose divisor is 1 for fonts before
        // DefineFont3.
        if (i < font.AdvanceTable().size()) glyph["advance"] = font.AdvanceTable()[i] / 20.0;
        object["fonts"].append(glyph);
    }
    object["unitsperem"] = kUnitsPerEm;
    root["tags"].append(object);
}

void CHtml5Writer::BuildText(Json::Value& object, const CSWFTag& record, const CSWFParse& movie)
{
    object["type"] = 11;
    object["id"] = record.characterId;
    // Converted again without glyph outlines: the import made static texts
    // into glyph placements, the page wants their characters.
    SWFImporter importer(movie, *library_);
    std::unique_ptr<zelObj> converted = importer.ConvertTag(record);
    // If the conversion yields no text, the object is still appended below, with just its type and
    // id.
    if (converted && converted->IsType(GObjText)) {
        auto& text = static_cast<zelText&>(*converted);
        object["transform"] = MatrixText(text.textMatrix);
        if (record.tagCode == TagCode::DefineEditText)
            BuildEditText(object, text);
        else
            BuildStaticText(object, text);
    }
    (*root_)["tags"].append(object);
}

// Gathers consecutive glyphs of one font and colour into a record, with their characters in one
// string and their positions in two blank-separated lists in the same order. Fonts 5, 5, 7 in one
// colour give two records, the first with two characters.
void CHtml5Writer::BuildStaticText(Json::Value& object, const zelText& text)
{
    object["records"] = Json::Value(Json::arrayValue);
    int fontId = 0;
    zelColor colour;
    std::string characters;
    std::ostringstream xs, ys;
    // The classic locale keeps the decimal point a "." and adds no digit grouping, whatever the
    // global locale is.
    xs.imbue(std::locale::classic());
    ys.imbue(std::locale::classic());
    Json::Value run(Json::objectValue);
    // Writes the run from the variables as the last glyph left them, so it must be called before
    // the next glyph's font and colour are stored.
    const auto flush = [&] {
        run["text"] = characters;
        run["x"] = xs.str();
        run["y"] = ys.str();
        run["fontid"] = fontId;
        run["color"] = FormatColor(colour.r, colour.g, colour.b);
        object["records"].append(run);
        run = Json::Value(Json::objectValue);
        characters.clear();
        xs.str("");
        ys.str("");
    };
    for (const auto& glyph : text.glyphRecords) {
        const int glyphFont = glyph->font ? glyph->font->characterId : 0;
        // A fontId of 0 also means that no run has begun, which keeps the first glyph from
        // flushing an empty one.
        if (fontId != 0 && (glyphFont != fontId || !(glyph->color == colour))) flush();
        fontId = glyphFont;
        colour = glyph->color;
        characters += Utf8(std::u16string(1, char16_t(glyph->code)));
        xs << glyph->x / 20.0 << ' ';
        ys << glyph->y / 20.0 << ' ';
        // The run's last glyph decides, as the player expects.
        run["bold"] = glyph->font && glyph->font->bold != 0;
        run["height"] = glyph->height / 20.0;
    }
    // The loop flushes only on a change, so the last run is written here. A text without glyphs
    // gets one record with empty text.
    flush();
}

// A plain text becomes a single record placed at the left and bottom of its box; an HTML text
// becomes a record per run, placed by line number instead of coordinates.
void CHtml5Writer::BuildEditText(Json::Value& object, zelText& text)
{
    const zelDynaTextInfo& info = text.dynaInfo;
    const zelColor& colour = info.textColor;
    // The box and the alignment in it, which plain and HTML texts share.
    Json::Value bound(Json::objectValue);
    bound["left"] = text.bounds.left / 20.0;
    bound["right"] = text.bounds.right / 20.0;
    bound["top"] = text.bounds.top / 20.0;
    bound["bottom"] = text.bounds.bottom / 20.0;
    object["bound"] = bound;
    object["align"] = info.alignment;
    object["leftmargin"] = info.leftMargin;
    object["rightmargin"] = info.rightMargin;
    if (!info.IsHtml()) {
        Json::Value record(Json::objectValue);
        record["bold"] = false;
        record["height"] = info.fontHeight / 20.0;
        record["color"] = FormatColor(colour.r, colour.g, colour.b);
        record["text"] = Utf8(info.initialText);
        record["x"] = text.bounds.left / 20.0;
        record["y"] = text.bounds.bottom / 20.0;
        // Here "fontid" is the character id of a font; the HTML runs below store a face name under
        // the same key.
        if (info.font) record["fontid"] = info.font->characterId;
        record["psd"] = info.IsPassword();
        object["records"].append(record);
        return;
    }
    object["indent"] = info.indent;
    object["lineheight"] = info.leading;
    object["wordwarp"] = info.IsWordWrap();
    object["password"] = info.IsPassword();
    object["texttype"] = "html";
    object["records"] = Json::Value(Json::arrayValue);
    // The HTML read as the picture reads it. Each run says its line (a
    // paragraph, a break or a list item), so that the player lines the runs
    // up, a paragraph's own alignment other than left, which overrides the
    // record's, its tab stops and whether it is underlined.
    FontChooser fonts(false);
    const std::vector<TextBlock> blocks = PlayerHtmlBlocks(text, fonts);
    for (size_t line = 0; line < blocks.size(); ++line) {
        const TextBlock& block = blocks[line];
        Json::Value tabStops(Json::arrayValue);
        for (const int64_t stop : block.tabStops) tabStops.append(double(stop) / 20.0);
        for (const TextSpan& span : RunsOf(block)) {
            Json::Value record(Json::objectValue);
            record["fontsize"] = span.size / 20.0;
            record["color"] = FormatColor(span.color.r, span.color.g, span.color.b);
            record["text"] = Utf8(span.text);
            record["fontid"] = Utf8(span.face);
            // The block's index, shared by its runs. As RunsOf returns at least one run, blank
            // lines keep their number and no gap arises.
            record["line"] = Json::UInt(line);
            if (const int alignment = EditTextAlignmentOf(block.alignment)) record["align"] = alignment;
            if (span.underline) record["underline"] = true;
            if (!tabStops.empty()) record["tabstops"] = tabStops;
            object["records"].append(record);
        }
    }
}

} // namespace kvx
