// The writer of one HTML5 page: the movie (or one movie clip) as a JSON
// document in a script variable, read by the player script "sprite.js"
// copied beside the page. The document's members are the contract with the
// player; jsoncpp prints object members in byte order of their keys.
#pragma once

#include "swf/records/swf_values.h"
#include "web/html5/display_list_text.h"

#include <json/json.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kvx {

class CSWFFilter;
class CSWFFrame;
class CSWFParse;
class CSWFTag;
class zelFillStyle;
class zelLibrary;
class zelLineStyle;
class zelMorphShape;
class zelObj;
class zelShape;
class zelText;

struct ExportContext;

class CHtml5Writer {
public:
    explicit CHtml5Writer(const ExportContext& context);
    ~CHtml5Writer();
    CHtml5Writer(const CHtml5Writer&) = delete;
    CHtml5Writer& operator=(const CHtml5Writer&) = delete;

    // Document assembly.
    bool BuildMovieDocument(const std::string& swfPath, const std::string& htmlPath, const std::string& scriptName);
    bool BuildSpriteDocument(const CSWFParse& movie, const CSWFTag& spriteRecord, const std::string& htmlPath,
                             const std::string& scriptName);
    // Imports the model and sets the header members of root.
    bool BuildMovieHeader(const CSWFParse& movie, Json::Value& root);
    static Json::Value BuildFrameRect(const TwipsRect& rect);
    bool WriteHtmlPage(const Json::Value& root, const std::string& htmlPath, const std::string& scriptName);
    // False when the program's copy cannot be read or the copy not written.
    bool CopyHtml5PlayerScript(const std::string& htmlPath);
    // Each clip once: sprites may place each other in a cycle.
    void CollectMaskIds(const CSWFTag& record, std::set<const CSWFTag*>& visited);
    void RecordUnsupportedFeature(uint16_t tagCode);
    static void OnHtml5ComponentRead(int, zelObj* component);

    // Definitions.
    void BuildDefinition(const CSWFParse& movie, const CSWFTag& record, Json::Value& root);
    void BuildShapeObject(const zelShape& shape, Json::Value& object, int id, bool isMorphFrame);
    // The shape copies that placements show (ImportedMovie::placedCopies)
    // as definitions of their own ids.
    void BuildPlacedCopies(Json::Value& root);
    // The id a placement in the frame at the movie offset shows.
    int PlacedId(uint16_t id, uint32_t offset) const;
    Json::Value BuildFillStyle(const zelFillStyle& fill);
    Json::Value BuildLineStyle(const zelLineStyle& line);
    void BuildGradient(Json::Value& object, const zelFillStyle& fill, int type);
    void BuildBitmapPattern(Json::Value& object, const zelFillStyle& fill);
    void BuildButton(const CSWFParse& movie, const CSWFTag& record);
    void BuildFont(Json::Value& root, const CSWFTag& record);
    // The glyph's path text, its units divided by `unit`, into the text
    // stream.
    void WriteGlyphPath(const zelShape& glyph, double unit, int ySign);
    void BuildText(Json::Value& object, const CSWFTag& record, const CSWFParse& movie);
    void BuildStaticText(Json::Value& object, const zelText& text);
    void BuildEditText(Json::Value& object, zelText& text);

    // Timelines and actions. A container's list is kept as text until the
    // page is written; the container holds its placeholder.
    // Placements keep the timeline's coordinates: the player puts the
    // page's FrameRect corner at the canvas's top left.
    void BuildDisplayList(Json::Value& container, const CSWFTag& timeline, const CSWFParse& movie,
                          const TwipsRect* rectangle);
    static void BuildFilters(Json::Value& record, const std::vector<std::unique_ptr<CSWFFilter>>& filters,
                             const TwipsRect* rectangle);
    // The action entries of one block of action bytes; true when any.
    bool BuildFrameActions(const uint8_t* bytes, size_t length, Json::Value& object) const;
    void BuildFrameActionList(Json::Value& frameEnd, const CSWFParse& movie, const CSWFFrame& frame) const;
    static void BuildFrameSoundsAndLabels(DisplayListText& list, const CSWFParse& movie, const CSWFFrame& frame);

    // Morph shapes.
    void BuildMorphShapeObject(Json::Value& object, const CSWFTag& record);
    bool MorphFrameShape(int characterId, uint16_t ratio);

    // What went wrong without stopping the page (a missing player script).
    const std::vector<std::string>& Warnings() const { return warnings_; }
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }

private:
    bool BuildDocument(const CSWFParse& movie, const CSWFTag& timeline, const std::vector<const CSWFTag*>& definitions,
                       const TwipsRect* displayRect, const std::string& htmlPath,
                       const std::string& scriptName, bool withProgress);

    const ExportContext& context_;
    // The page's import, filled by BuildMovieHeader.
    zelLibrary* library_ = nullptr;
    std::map<int32_t, const zelMorphShape*> morphs_;
    Json::Value* root_ = nullptr;
    int32_t idCounter_ = 1;
    std::ostringstream text_;
    int32_t pageWidth_ = 550;
    int32_t pageHeight_ = 400;
    std::set<int32_t> maskIds_;
    std::map<std::pair<uint32_t, uint16_t>, uint16_t> placedCopies_;
    std::set<int32_t> definedIds_;
    int swfVersion_ = 0;
    std::set<int32_t> unsupportedFeatures_;
    bool bitmapFill_ = false;
    std::set<int32_t> bitmapFilledIds_;
    std::vector<std::string> warnings_;
    std::vector<DisplayListText> displayLists_;
};

// "rgb(%d,%d,%d)", or "#%02X%02X%02X" with hexForm.
std::string FormatColor(uint8_t r, uint8_t g, uint8_t b, bool hexForm = false);

} // namespace kvx
