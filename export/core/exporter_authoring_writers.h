// The authoring writers of the movie exporters: SVG pictures, shape files,
// FLA documents, sprites as HTML5 pages, Flex classes as MXML. The export of checked resources
// and the batch's resource leg both hand their records to them. Each writer
// replaces its target without asking: the callers ask first.
#pragma once

#include "browser/core/authoring_writers.h"
#include "export/core/fla_export_settings.h"

#include <functional>

namespace kvx {

struct ExportContext;

class ExporterAuthoringWriters : public AuthoringWriters {
public:
    // Each writer's export context starts from the program's folders, then
    // `fillContext` adjusts it (folders, progress, cancel); `flaSettings` are
    // copied, the run settings applied on top.
    explicit ExporterAuthoringWriters(const FlaExportSettings& flaSettings,
                                      std::function<void(ExportContext&)> fillContext = {});

    bool IsAvailable(AuthoringFormat format) const override;
    bool WriteSvg(const std::string& swfPath, const std::string& svgPath, std::string& error) override;
    bool WriteShapeFile(const CMySWFParse& movie, const CSWFTag& shape, const std::string& path,
                        std::string& error) override;
    bool WriteFla(const std::string& swfPath, const std::string& flaPath, std::string& error) override;
    bool WriteSpriteHtml5(const CMySWFParse& movie, const CSWFTag& sprite, const std::string& path,
                          std::string& error) override;
    bool WriteMxml(const FlexEntry& entry, const std::string& path, std::string& error) override;

private:
    void Fill(ExportContext& context) const;

    FlaExportSettings flaSettings_;
    std::function<void(ExportContext&)> fillContext_;
};

} // namespace kvx
