// The writers of the movie exporters that the export of checked resources
// hands some items to: shapes, fonts and texts as SVG, shapes as shape
// files, characters and frames as FLA documents, sprites as HTML5 pages and
// the MXML of Flex items. The exporters fill this in as they come; until
// then each format answers that it is not available yet, which the export
// reports for the item instead of writing nothing in silence.
//
// The export has asked the overwrite question for the target before it
// calls a writer, so a writer replaces the file without asking again.
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

class CMySWFParse;
class CSWFTag;

struct FlexEntry;

enum class AuthoringFormat : uint8_t { Svg, ShapeFile, Fla, SpriteHtml5, Mxml };

// The two FLA export settings a run of the resource export overrides:
// "FLA Export Version Select" and "FLA Exported Action".
struct FlaRunSettings {
    int versionSelect = 0;   // 0: the version the movie needs
    int exportedAction = 0;  // 2: nothing happens after a document is written
    bool operator==(const FlaRunSettings&) const = default;
};

class AuthoringWriters {
public:
    virtual ~AuthoringWriters() = default;

    virtual bool IsAvailable(AuthoringFormat format) const;

    // Each writes one file and answers whether it did; `error` says why not.
    // The first frame of the movie file as one SVG document.
    virtual bool WriteSvg(const std::string& swfPath, const std::string& svgPath, std::string& error);
    // A shape character and the images it uses as a shape file.
    virtual bool WriteShapeFile(const CMySWFParse& movie, const CSWFTag& shape, const std::string& path,
                                std::string& error);
    // The movie file as a binary FLA document.
    virtual bool WriteFla(const std::string& swfPath, const std::string& flaPath, std::string& error);
    // A sprite of the parsed movie as an HTML page that plays it.
    virtual bool WriteSpriteHtml5(const CMySWFParse& movie, const CSWFTag& sprite, const std::string& path,
                                  std::string& error);
    // The MXML source of a class of the movie's Flex project.
    virtual bool WriteMxml(const FlexEntry& entry, const std::string& path, std::string& error);

    virtual FlaRunSettings GetFlaRunSettings() const { return flaSettings_; }
    virtual void SetFlaRunSettings(const FlaRunSettings& settings) { flaSettings_ = settings; }

private:
    FlaRunSettings flaSettings_;
};

// The reason a writer gives for a format this version lacks.
inline constexpr const char* kWriterNotAvailable = "not available yet";

} // namespace kvx
