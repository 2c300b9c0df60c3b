/*
 * Gathers named properties as text pairs and writes them in one record with the stage's size,
 * background and frame rate. The pairs come out in the order the Add methods were called, so those
 * calls must be finished before the Contents is measured. Writing only reads the collected state
 * and can be repeated.
 */
#include "fla/doc_props.h"

#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"

namespace kvx {

namespace {

constexpr uint8_t kFixedAfterSize[37] = {0x00, 0x00, 0x68, 0x01, 0x03, 0x00, 0x00, 0x8D, 0x00, 0x68,
                                         0x01, 0x00, 0x00, 0x68, 0x01, 0x00, 0x00, 0x68, 0x01, 0x00,
                                         0x00, 0x68, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00,
                                         0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
// Ends with u16 252, the number of solid swatches that follow the record.
constexpr uint8_t kFixedTail[10] = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x00};

constexpr const char* kAs3PackagePaths =
    "$(AppConfig)/ActionScript 3.0/Classes;$(AppConfig)/Component Source/ActionScript 3.0/User Interface;"
    "$(AppConfig)/Component Source/ActionScript 3.0/FLVPlayback;"
    "$(AppConfig)/Component Source/ActionScript 3.0/FLVPlaybackCaptioning;.";

} // namespace

void CFlaDocProps::SetVersion(int32_t flaVersion, uint8_t actionScriptKind)
{
    flaVersion_ = flaVersion;
    actionScriptKind_ = actionScriptKind;
}

// Appends without looking for an existing name, so a second call would list the properties twice.
// The document class is copied as it stands now; setting it later does not reach the list.
void CFlaDocProps::AddActionScriptProps(int actionScriptVersion)
{
    properties_.emplace_back("Vector::Package Paths", "$(LocalData)/Classes;.");
    properties_.emplace_back("Vector::AS3 Package Paths", kAs3PackagePaths);
    properties_.emplace_back("Vector::ActionScriptVersion", std::to_string(actionScriptVersion));
    // Only versions above 2 get a document class and the namespace setting.
    if (actionScriptVersion > 2) {
        properties_.emplace_back("Vector::DocumentClass", documentClass_);
        properties_.emplace_back("Vector::UseAS3Namespace", "1");
    }
}

void CFlaDocProps::AddPlayerProps(int32_t flaVersion)
{
    properties_.emplace_back("Vector::Version", std::to_string(flaVersion));
    properties_.emplace_back("Vector::External Player", "Flash Player " + std::to_string(flaVersion));
}

void CFlaDocProps::Write(FlaStream& out, const CFlaStage& stage) const
{
    out.WriteByte(5).WriteInt32(0).WriteUInt16(0);
    // Sizes are written in twentieths: a width of 550 becomes 11,000.
    out.WriteUInt32(uint32_t(stage.width) * 20u).WriteInt32(0).WriteUInt32(uint32_t(stage.height) * 20u);
    out.WriteBytes(kFixedAfterSize);
    // The colour goes out highest byte first, so 0x336699 gives 33, 66, 99 and then a fixed FF.
    // Bits above the lower 24 are dropped by the casts.
    out.WriteByte(uint8_t(stage.background >> 16)).WriteByte(uint8_t(stage.background >> 8));
    out.WriteByte(uint8_t(stage.background)).WriteByte(0xFF);
    out.WriteUInt32(0xFFC0C0C0u).WriteUInt16(0).WriteInt32(stage.frameRate).WriteByte(3).WriteInt32(180);
    if (FlaTargetVersion() >= 7) out.WriteUInt16(0).WriteInt32(1);
    // The count goes first and has 16 bits, so the list must stay within 65,535 pairs.
    out.WriteUInt16(uint16_t(properties_.size()));
    for (const auto& [name, value] : properties_) out.WriteText(name).WriteText(value);
    out.WriteInt32(-1).WriteBytes(kFixedTail);
}

} // namespace kvx
