// Path data: moves, lines, cubic and quadratic curves and closes.
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_records.h"
#include "modify/svg/svg_units.h"

#include <tinyxml2.h>

#include <algorithm>
#include <optional>

namespace kvx {

using namespace kvx::svg;

namespace {

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The next number of the command's arguments in twips; 0 when the
// arguments end early (a letter or the end comes first), which is then not
// consumed, so a short command never swallows the next one.
int32_t PathNumber(std::string_view& rest)
{
    while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
    double value = 0;
    const size_t length = rest.empty() ? 0 : ScanNumber(rest, value);
    if (length == 0) return 0;
    rest.remove_prefix(length);
    // A path unit is a pixel of 20 twips, so "12.5" gives 250.
    return Twips(value * 20.0);
}

// The first point sets all four sides, so the origin is not taken in by default. Until then IsSet
// is false and BuildPath makes no shape.
class Box {
public:
    void Add(SvgPoint p)
    {
        if (!set_) {
            rect_ = {p.x, p.x, p.y, p.y};
            set_ = true;
            return;
        }
        rect_.xmin = std::min(rect_.xmin, p.x);
        rect_.xmax = std::max(rect_.xmax, p.x);
        rect_.ymin = std::min(rect_.ymin, p.y);
        rect_.ymax = std::max(rect_.ymax, p.y);
    }
    bool IsSet() const { return set_; }
    const kvx::TwipsRect& Rect() const { return rect_; }

private:
    bool set_ = false;
    kvx::TwipsRect rect_{};
};

// The walk's state and the records it makes, before the shape exists.
class PathBuilder {
public:
    PathBuilder(bool fill, bool line) : fill_(fill), line_(line) {}

    void Run(std::string_view data);
    std::vector<std::unique_ptr<FShapeRec>>& Records() { return records_; }
    const Box& Bounds() const { return box_; }

private:
    // Executes one command with its arguments; false when it takes none.
    bool Execute(char command, std::string_view& rest);
    SvgPoint Point(std::string_view& rest, bool relative)
    {
        // The declarators run left to right, so x gets the first number; as two arguments of one
        // call their order would be open. A curve's points all count from the same current_, which
        // moves only after they are read.
        const int32_t x = PathNumber(rest), y = PathNumber(rest);
        return relative ? SvgPoint{AddTwips(current_.x, x), AddTwips(current_.y, y)} : SvgPoint{x, y};
    }
    void Line(SvgPoint to)
    {
        box_.Add(to);
        records_.push_back(StraightTo(current_, to));
        current_ = to;
    }
    void Close()
    {
        if (current_ != start_) Line(start_);
        current_ = start_;
    }
    // A quadratic curve stays within the triangle of its three points, so adding the control point
    // gives bounds that hold the curve, though they may be larger than it. current_ is left alone;
    // the callers move it afterwards.
    void Quadratic(const SvgQuadratic& piece)
    {
        box_.Add(piece.control);
        box_.Add(piece.end);
        records_.push_back(Curved(piece));
    }
    void Cubic(SvgPoint c1, SvgPoint c2, SvgPoint to)
    {
        for (const SvgQuadratic& piece : CSvgReader::CubicToQuadratics(current_, c1, c2, to)) Quadratic(piece);
        current_ = to;
    }
    static SvgPoint Reflect(SvgPoint control, SvgPoint about)
    {
        // The mirrored point lies as far beyond `about` as the control lies before it: control x
        // 80 about x 100 gives 120.
        return {AddTwips(about.x, about.x - control.x), AddTwips(about.y, about.y - control.y)};
    }

    bool fill_, line_;
    SvgPoint current_, start_;
    bool firstMove_ = true;
    char previous_ = 0;
    SvgPoint lastCubicControl_, lastQuadraticControl_;
    Box box_;
    std::vector<std::unique_ptr<FShapeRec>> records_;
};

// A letter sets the command, and further numbers run it again without a letter: "M0 0 10 0 10 10"
// becomes a move and two lines.
void PathBuilder::Run(std::string_view rest)
{
    char command = 0;
    // Each turn consumes at least one character, which is what ends the loop: a letter, a
    // character that starts no number, or a number read by Execute or by the PathNumber call
    // below.
    while (!rest.empty()) {
        const char c = rest.front();
        double ignored = 0;
        if (IsLetter(c)) {
            command = c;
            rest.remove_prefix(1);
        } else if (ScanNumber(rest, ignored) == 0) {
            rest.remove_prefix(1);
            continue;
        } else if (command == 'M' || command == 'm') {
            // Pairs after a move are lines.
            command = command == 'M' ? 'L' : 'l';
        }
        // A number after Z, after an unknown letter or before any command has no use; it is
        // dropped here, or the loop would stand still at it.
        if (!Execute(command, rest) && !IsLetter(c)) PathNumber(rest);
        previous_ = command;
    }
    // A fill needs a closed outline, so the last one is closed here, as the M case does for those
    // before it; paths with only a line stay open.
    if (fill_ && current_ != start_) Line(start_);
}

bool PathBuilder::Execute(char command, std::string_view& rest)
{
    // In ASCII the lower-case letters follow the capitals: 'm' is 109 and 'M' is 77.
    const bool relative = command >= 'a';
    switch (command) {
    case 'M':
    case 'm': {
        if (!firstMove_ && fill_ && current_ != start_) Line(start_);
        const SvgPoint to = Point(rest, relative);
        box_.Add(to);
        records_.push_back(MoveAndSelect(to, fill_, line_));
        current_ = start_ = to;
        firstMove_ = false;
        return true;
    }
    case 'L':
    case 'l':
        Line(Point(rest, relative));
        return true;
    case 'H':
    case 'h': {
        const int32_t x = PathNumber(rest);
        Line({relative ? AddTwips(current_.x, x) : x, current_.y});
        return true;
    }
    case 'V':
    case 'v': {
        const int32_t y = PathNumber(rest);
        Line({current_.x, relative ? AddTwips(current_.y, y) : y});
        return true;
    }
    case 'C':
    case 'c': {
        const SvgPoint c1 = Point(rest, relative), c2 = Point(rest, relative), to = Point(rest, relative);
        Cubic(c1, c2, to);
        lastCubicControl_ = c2;
        return true;
    }
    case 'S':
    case 's': {
        // previous_ still names the command before this one, since Run updates it after Execute.
        // Without a preceding curve of the same kind the first control point is the current point.
        const bool smooth = previous_ == 'C' || previous_ == 'c' || previous_ == 'S' || previous_ == 's';
        const SvgPoint c1 = smooth ? Reflect(lastCubicControl_, current_) : current_;
        const SvgPoint c2 = Point(rest, relative), to = Point(rest, relative);
        Cubic(c1, c2, to);
        lastCubicControl_ = c2;
        return true;
    }
    case 'Q':
    case 'q': {
        const SvgPoint control = Point(rest, relative), to = Point(rest, relative);
        Quadratic({current_, control, to});
        current_ = to;
        lastQuadraticControl_ = control;
        return true;
    }
    case 'T':
    case 't': {
        const bool smooth = previous_ == 'Q' || previous_ == 'q' || previous_ == 'T' || previous_ == 't';
        const SvgPoint control = smooth ? Reflect(lastQuadraticControl_, current_) : current_;
        const SvgPoint to = Point(rest, relative);
        Quadratic({current_, control, to});
        current_ = to;
        // The derived control is kept as well, so a chain of T commands mirrors each control from
        // the one before.
        lastQuadraticControl_ = control;
        return true;
    }
    case 'A':
    case 'a': {
        // Arcs are not drawn as curves; a straight edge to their end keeps
        // the outline closed and the later relative points in place.
        for (int i = 0; i < 5; ++i) PathNumber(rest);
        // The five numbers dropped above are the two radii, the rotation and the two flags.
        Line(Point(rest, relative));
        return true;
    }
    case 'Z':
    case 'z':
        Close();
        firstMove_ = true;
        return false;
    default:
        return false;
    }
}

} // namespace

CSvgReader::Built CSvgReader::BuildPath(const tinyxml2::XMLElement* element)
{
    const char* data = element->Attribute("d");
    if (!data) return {};
    Styles styles = BuildStyles(element);
    if (!styles.HasFill() && !styles.HasLine()) return {};
    PathBuilder path(styles.HasFill(), styles.HasLine());
    path.Run(data);
    if (!path.Bounds().IsSet()) return {};

    const kvx::TwipsRect box = path.Bounds().Rect();
    kvx::TwipsRect bounds = box;
    // Shapes that start right of the drawing are drawn from its left edge.
    if (documentWidth_ > 0 && bounds.xmin > documentWidth_) bounds.xmin = 0;
    // The margin is half a pixel on each side; `box` keeps the extent without it for the edge
    // bounds below.
    bounds = {bounds.xmin - 10, bounds.xmax + 10, bounds.ymin - 10, bounds.ymax + 10};
    // With no matrix given here, ReadElements parses the element's own transform.
    Built built{nullptr, std::nullopt, styles.cxform};
    auto shape = BuildShape(styles, bounds);
    if (!shape) return {};
    if (auto* shape4 = dynamic_cast<FDTDefineShape4*>(shape.get()))
        shape4->SetEdgeBounds(FRect(box.xmin, box.ymin, box.xmax, box.ymax));
    // The records are moved out of the builder in drawing order, and the end record must come last
    // because it closes the shape's record list.
    for (auto& record : path.Records()) shape->AddShapeRec(std::move(record));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    built.definition = std::move(shape);
    return built;
}

} // namespace kvx
