/*
 * Assembles the data of one HTML5 page, either for a whole movie read from disk or for one clip of
 * a movie already parsed. Both entries set the page size and then share one build path, which
 * imports the model, fills the header, finds the mask ids, writes the placed copies and
 * definitions, builds the main display list and hands the result to WriteHtmlPage. The order
 * matters: the header prints the page size and sets the library pointer that the later steps use,
 * and shapes need the mask ids. A cancel noticed at one of the checks ends the build with false
 * before the page is written.
 */
#include "web/html5/html5_writer.h"

#include "exportkit/export_context.h"
#include "exportkit/movie_read.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape_parser.h"
#include "model/text/text.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/timeline_records.h"
#include "swf/records/tag_code.h"
#include "web/html5/morph_frames.h"

#include <cstdio>
#include <locale>

namespace kvx {

namespace {

// Counts and sizes of the header go out as JSON strings through this; FrameRate alone stays a
// number.
std::string Decimal(int64_t value) { return std::to_string(value); }

} // namespace

// The classic locale keeps the decimal point a point and adds no digit grouping, whatever the
// global locale is. The stream is shared, so a user empties it before writing.
CHtml5Writer::CHtml5Writer(const ExportContext& context) : context_(context) { text_.imbue(std::locale::classic()); }

CHtml5Writer::~CHtml5Writer() = default;

// The longest result, "rgb(255,255,255)", has 16 characters and fits the buffer. For 255, 128, 0
// the two forms are "rgb(255,128,0)" and "#FF8000".
std::string FormatColor(uint8_t r, uint8_t g, uint8_t b, bool hexForm)
{
    char text[32];
    if (hexForm)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
    else
        std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", r, g, b);
    return text;
}

// Twips become whole pixels, 20 to one, and the cast cuts towards zero: 11999 gives 599 and -30
// gives -1.
Json::Value CHtml5Writer::BuildFrameRect(const TwipsRect& rect)
{
    Json::Value object(Json::objectValue);
    object["xmin"] = int(rect.xmin / 20.0);
    object["xmax"] = int(rect.xmax / 20.0);
    object["ymin"] = int(rect.ymin / 20.0);
    object["ymax"] = int(rect.ymax / 20.0);
    return object;
}

// Runs as the library's onComponentRead hook, so it is static and reaches no writer state. A plain
// shape that still has its tag bytes is parsed from them.
void CHtml5Writer::OnHtml5ComponentRead(int, zelObj* component)
{
    if (!component) return;
    if (component->Type() == GObjShape && !component->TagBytes().empty()) {
        zelShapeParser parser;
        parser.ParseShape(component->TagBytes(), static_cast<zelShape&>(*component));
        // Only after the parse, which reads these bytes; once they are gone the test above skips
        // the shape.
        component->ReleaseTagBytes();
    } else if (component->Type() == GObjMorphShape) {
        AlignMorphRecords(static_cast<zelMorphShape&>(*component));
    }
}

// The caller must have set pageWidth_ and pageHeight_, which are printed below. False means the
// export was cancelled, and root is then still without its header members.
bool CHtml5Writer::BuildMovieHeader(const CSWFParse& movie, Json::Value& root)
{
    swfVersion_ = movie.GetVersion();
    auto library = std::make_unique<zelLibrary>();
    // The hook and the text factory have to be in place before ImportSWF, which takes the library
    // over.
    library->onComponentRead = OnHtml5ComponentRead;
    library->textFactory = [] { return std::make_unique<zelText>(); };
    zelDataKeeper& keeper = zelDataKeeper::Instance();
    // Precision 1 and no guides: the tween analysis plays no part in a page.
    keeper.analysis.MotionAnalysePrecision = 1;
    keeper.analysis.GenerateGuideLine = false;
    SwfImportOptions options;
    // Fonts keep one outline per glyph, which the font definitions write.
    options.glyphOutlines = true;
    options.keepDefaultNames = false;
    ImportedMovie imported = ImportSWF(movie, options, [this] { return context_.Cancelled(); }, std::move(library));
    // A plain pointer: the writer uses the library but does not free it.
    library_ = imported.library;
    placedCopies_ = std::move(imported.placedCopies);
    if (context_.Cancelled()) return false;

    // MorphFrameShape appends to the page's tags through this pointer, so root must outlive the
    // building of definitions and display lists.
    root_ = &root;
    idCounter_ = 1;
    // A movie that sets no background plays on white.
    const uint32_t colour = movie.HasBackgroundColor() ? movie.GetBackgroundColor() & 0xFFFFFF : 0xFFFFFF;
    char background[16];
    // The mask above leaves 24 bits, so exactly six digits are printed: 0xFF336699 gives
    // "#336699".
    std::snprintf(background, sizeof background, "#%06X", colour);
    root["BackgroundColor"] = background;
    root["FrameCount"] = Decimal(movie.GetFrameCount());
    root["FrameRate"] = double(movie.GetFrameRate());
    root["FileVersion"] = Decimal(movie.GetVersion());
    root["FrameWidth"] = Decimal(pageWidth_);
    root["FrameHeight"] = Decimal(pageHeight_);
    return true;
}

// A placement with a clip depth marks its character as a mask and one without takes the mark away,
// so the last placement visited wins. If a nested clip places id 5 as a mask and the outer
// timeline later places it plainly, 5 ends up as no mask.
void CHtml5Writer::CollectMaskIds(const CSWFTag& record, std::set<const CSWFTag*>& visited)
{
    if (!visited.insert(&record).second) return;
    // Depth first over the clips, so that the outer timeline decides last.
    for (const CSWFTag* child : record.Children())
        if (child->tagCode == TagCode::DefineSprite) CollectMaskIds(*child, visited);
    const auto* timeline = dynamic_cast<const CSWFSpriteTag*>(&record);
    if (!timeline) return;
    for (const auto& frame : timeline->Frames())
        for (const auto& entry : frame->Characters()) {
            const CSWFCharacterVal& placement = *entry.value;
            if (placement.clipDepth != 0)
                maskIds_.insert(placement.characterId);
            else
                maskIds_.erase(placement.characterId);
        }
}

// The numbers land in a set, so a repeated tag counts once. WriteHtmlPage joins them for the
// summary: stream sound and DoAbc2 together give "2,7".
void CHtml5Writer::RecordUnsupportedFeature(uint16_t tagCode)
{
    switch (tagCode) {
    case TagCode::SoundStreamHead:
    case TagCode::SoundStreamBlock:
    case TagCode::SoundStreamHead2: unsupportedFeatures_.insert(2); break;
    case TagCode::DefineVideoStream:
    case TagCode::VideoFrame: unsupportedFeatures_.insert(3); break;
    case TagCode::DoAbc2: unsupportedFeatures_.insert(7); break;
    default: break;
    }
}

bool CHtml5Writer::BuildDocument(const CSWFParse& movie, const CSWFTag& timeline,
                                 const std::vector<const CSWFTag*>& definitions, const TwipsRect* displayRect,
                                 const std::string& htmlPath, const std::string& scriptName,
                                 bool withProgress)
{
    const ModelRun model;
    displayLists_.clear();
    Json::Value root(Json::objectValue);
    // Without a display rectangle, as for a single clip, the timeline's own bounds serve as the
    // page's frame.
    root["FrameRect"] = BuildFrameRect(displayRect ? *displayRect : timeline.bounds);
    if (!BuildMovieHeader(movie, root)) return false;
    // Every definition, placement and font looks its component up by id.
    const zelLibrary::IdIndex index(*library_);
    // Must be complete before any shape is built, because BuildShapeObject leaves styles and lines
    // out for a mask.
    maskIds_.clear();
    std::set<const CSWFTag*> visited;
    CollectMaskIds(timeline, visited);
    BuildPlacedCopies(root);
    const size_t n = definitions.size();
    // Counting from 1 lets the last definition report 100: with eight of them, the second reports
    // 25. An empty list never reaches the division.
    for (size_t k = 1; k <= n; ++k) {
        if (withProgress) context_.Progress(1, int(100 * k / n));
        context_.KeepAlive();
        if (context_.Cancelled()) return false;
        BuildDefinition(movie, *definitions[k - 1], root);
    }
    Json::Value main(Json::objectValue);
    // Comes after the definitions, since morph frames can be made only from morphs already entered
    // in morphs_.
    BuildDisplayList(main, timeline, movie, displayRect);
    // A cancelled page is not written.
    if (context_.Cancelled()) return false;
    root["MainFrame"] = main;
    morphs_.clear();
    root_ = nullptr;
    return WriteHtmlPage(root, htmlPath, scriptName);
}

// The movie's top-level records are the definitions, taken in file order, and the stage rectangle
// frames the page. An unreadable movie leaves a warning and returns false.
bool CHtml5Writer::BuildMovieDocument(const std::string& swfPath, const std::string& htmlPath,
                                      const std::string& scriptName)
{
    CSWFParse movie;
    if (std::string why; !ReadMovieForExport(movie, swfPath, context_, why)) {
        warnings_.push_back("cannot read " + swfPath + ": " + why);
        return false;
    }
    pageWidth_ = movie.GetStageWidth();
    pageHeight_ = movie.GetStageHeight();
    const TwipsRect stage = movie.GetStageRect();
    const CSWFTag& root = *movie.GetRoot();
    std::vector<const CSWFTag*> definitions(root.Children().begin(), root.Children().end());
    return BuildDocument(movie, root, definitions, &stage, htmlPath, scriptName, true);
}

bool CHtml5Writer::BuildSpriteDocument(const CSWFParse& movie, const CSWFTag& spriteRecord,
                                       const std::string& htmlPath, const std::string& scriptName)
{
    if (spriteRecord.tagCode != TagCode::DefineSprite || !movie.GetRoot()) return false;
    // Bounds from -100 to 2100 twips give a page 110 pixels wide.
    pageWidth_ = (spriteRecord.bounds.xmax - spriteRecord.bounds.xmin) / 20;
    pageHeight_ = (spriteRecord.bounds.ymax - spriteRecord.bounds.ymin) / 20;
    // A clip's own records only place and show: the characters it places
    // are defined by the movie's records, which the page needs to show them.
    const CSWFTag& root = *movie.GetRoot();
    std::vector<const CSWFTag*> definitions(root.Children().begin(), root.Children().end());
    return BuildDocument(movie, spriteRecord, definitions, nullptr, htmlPath, scriptName, false);
}

} // namespace kvx
