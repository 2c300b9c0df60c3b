// The document properties record of the "Contents" stream: stage size,
// background, frame rate and the named properties the authoring tool reads
// (class paths, ActionScript version, document class, player version).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

class FlaStream;

struct CFlaStage {
    int32_t width = 0;   // pixels
    int32_t height = 0;  // pixels
    int32_t frameRate = 0;
    uint32_t background = 0xFFFFFF;  // 0x00RRGGBB
};

class CFlaDocProps {
public:
    void SetDocumentClass(std::string name) { documentClass_ = std::move(name); }
    // The FLA version and the movie's ActionScript kind (1, or 2 for ActionScript 3).
    void SetVersion(int32_t flaVersion, uint8_t actionScriptKind);
    // The class paths and the version; from 3 on the document class too.
    void AddActionScriptProps(int actionScriptVersion);
    void AddPlayerProps(int32_t flaVersion);

    void Write(FlaStream& out, const CFlaStage& stage) const;

    const std::vector<std::pair<std::string, std::string>>& Properties() const { return properties_; }
    int32_t FlaVersion() const { return flaVersion_; }
    uint8_t ActionScriptKind() const { return actionScriptKind_; }

private:
    std::string documentClass_;
    int32_t flaVersion_ = 0;
    uint8_t actionScriptKind_ = 1;
    std::vector<std::pair<std::string, std::string>> properties_;
};

} // namespace kvx
