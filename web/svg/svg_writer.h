// The standalone SVG writer: a small movie (one shape or one text written
// into a temporary movie by the resource exports) as one SVG picture of its
// first frame. Shapes are drawn with the transform of the first placement
// of the first frame; a movie without shapes has its texts drawn glyph by
// glyph, with the filters of their placements as SVG filter chains.
//
// The ids of groups, paints, glyph paths and filters come from counters
// that live for the whole process, so that files written in one run never
// share an id; the export lock (ExportRun) guards them.
#pragma once

#include "model/value/matrix.h"
#include "swf/records/swf_values.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kvx {

class CSWFFilter;
class CSWFParse;
class zelCxform;
class zelFillStyle;
class zelLineStyle;
class zelMovieClip;
class zelShape;
class zelText;

struct ExportContext;
struct StyleGroup;

// False when the overwrite policy keeps the file, when the movie does not
// parse and when the file cannot be written; `error` then gets why.
bool ExportSvgFile(const ExportContext& context, const std::string& swfPath, const std::string& svgPath,
                   std::string* error = nullptr);

// A child record of the movie root is a shape definition (DefineShape 1 to 4).
bool MovieHasShapes(const CSWFParse& movie);

class CSvgWriter {
public:
    CSvgWriter();

    // Parses the movie, writes the whole picture and then the file.
    bool WriteSvgOfMovie(const std::string& swfPath, const std::string& svgPath);
    // The picture of a parsed movie, without the file.
    void WriteSvgOfMovie(const CSWFParse& movie);
    std::string Text() const { return out_.str(); }
    // Why the last WriteSvgOfMovie of a file failed.
    const std::string& Error() const { return error_; }

    void WriteSvgHeader();
    void WriteSvgShapeGroup(const zelShape& shape, const zelMatrix& matrix);
    void WriteSvgGroupPaths(const StyleGroup& group);
    // The paint element of a fill that is not solid, into the output; its id
    // ("" for a type without one).
    std::string WriteSvgFillDefinition(const zelFillStyle& fill);
    std::string SvgFillStyleText(const zelFillStyle& fill);
    std::string SvgStrokeStyleText(const zelLineStyle& line);

    void WriteSvgOfTexts(const CSWFParse& movie);
    void WriteSvgTimeline(const zelMovieClip& clip);
    void WriteSvgGlyphShape(const zelShape& shape, const zelMatrix& matrix, const zelCxform* cxform);
    void WriteSvgEditText(const CSWFParse& movie, zelText& text);
    // The first placement of the id on the main timeline: its matrix, and
    // the number of the filter written for its filters (0 for none). Both
    // stay as they are when the id is not placed.
    void FindFirstPlacement(const CSWFParse& movie, uint16_t id, zelMatrix& matrix, int& filterNumber, int32_t w,
                            int32_t h);
    // The filter element of the filters; its number, 0 when nothing was written.
    int WriteSvgFilter(const std::vector<std::unique_ptr<CSWFFilter>>& filters, int w, int h);

private:
    std::string SolidFillText(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void WriteGradient(const zelFillStyle& fill, const std::string& id, bool radial);
    void WritePattern(const zelFillStyle& fill, const std::string& id);
    void WriteTimelineShapes(const zelMovieClip& clip);

    std::ostringstream out_;
    std::string error_;
    int32_t pageWidth_ = 550;
    int32_t pageHeight_ = 400;
    TwipsRect frameRect_{0, 11000, 0, 8000};
};

} // namespace kvx
