#include "xfl/xfl_sound.h"

#include "exportkit/mp3_reencoder.h"
#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/sound/sound.h"
#include "model/sound/sound_rate.h"
#include "model/sound/wave_probe.h"
#include "util/file_io.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_document.h"
#include "xfl/xfl_names.h"

#include <algorithm>
#include <array>

namespace kvx {

namespace {

// The byte between the MP3 stream and the waveform.
constexpr uint8_t kWaveformMark = 1;
constexpr std::array<int, 12> kExportBitRates = {8, 16, 20, 24, 32, 48, 56, 64, 80, 112, 128, 160};

const char* RateName(uint8_t rateCode)
{
    static constexpr const char* kIndexNames[] = {"5kHz", "11kHz", "22kHz", "44kHz"};
    const uint8_t index = HzToSoundRate(SoundRateToHz(rateCode));
    if (index < 4) return kIndexNames[index];
    switch (index) {
    case 11: return "11kHz";
    case 22: return "22kHz";
    case 44: return "44kHz";
    default: return "5kHz";
    }
}

} // namespace

std::string XflSoundFormatText(uint8_t rateCode, uint8_t sizeByte, uint8_t typeByte)
{
    return std::string(RateName(rateCode)) + (sizeByte ? " 16bit" : " 8bit") + (typeByte ? " Stereo" : " Mono");
}

int32_t XflSoundExportBits(int bitRate)
{
    const auto found = std::find(kExportBitRates.begin(), kExportBitRates.end(), bitRate);
    return found == kExportBitRates.end() ? 7 : 6 + int32_t(found - kExportBitRates.begin());
}

void XFLSound::Build(zelObj& object, XflContext&)
{
    modelObject = &object;
    name = MakeXflItemName(object);
    ConvertSoundData(static_cast<zelSound&>(object));
}

bool XFLSound::ConvertSoundData(zelSound& sound)
{
    formatText = XflSoundFormatText(sound.rateCode, sound.sizeByte, sound.typeByte);
    std::vector<uint8_t> out;
    const bool converted = sound.format == SoundDataMp3 ? ConvertMp3(sound, out) : ConvertWave(sound, out);
    convertedData = converted ? std::move(out) : std::vector<uint8_t>();
    if (converted && convertedData.empty()) conversionError = "no sound data";
    return !convertedData.empty();
}

bool XFLSound::ConvertMp3(zelSound& sound, std::vector<uint8_t>& out)
{
    std::optional<Mp3Reencoding> encoded = Mp3Reencoder::Reencode(sound.Data());
    if (!encoded) {
        conversionError = "the MP3 data does not decode and encode again";
        return false;
    }
    out = std::move(encoded->mp3);
    const std::vector<uint8_t> waveform = Mp3Reencoder::Waveform(encoded->signal, encoded->sampleRate);
    const uint32_t stored = sound.ReadSampleCount();
    dataLengthText = FormatXflInt(int32_t(std::min<size_t>(out.size(), INT32_MAX)));
    sampleCountText =
        FormatXflInt(int32_t(stored != 0 ? stored : std::min<uint64_t>(encoded->decodedSamples, INT32_MAX)));
    cachedSampleCountText = FormatXflInt(int32_t(std::min<size_t>(waveform.size(), INT32_MAX)));
    exportBitsText = FormatXflInt(XflSoundExportBits(encoded->sourceBitRate));
    exportFormatText = "0";
    out.push_back(kWaveformMark);
    out.insert(out.end(), waveform.begin(), waveform.end());
    return true;
}

bool XFLSound::ConvertWave(const zelSound& sound, std::vector<uint8_t>& out)
{
    WaveFormat format;
    uint64_t dataOffset = 0;
    WaveByteRange range;
    if (!ParseWaveHeader(sound.Data(), format, dataOffset) ||
        !GetWaveSampleRange(format, dataOffset, sound.Data().size(), 0, range)) {
        conversionError = "no WAV sample data";
        return false;
    }
    const auto begin = sound.Data().begin() + std::ptrdiff_t(range.offset);
    out.assign(begin, begin + std::ptrdiff_t(range.count));
    sampleCountText = FormatXflInt(int32_t(std::min<uint32_t>(format.sampleCount, INT32_MAX)));
    return true;
}

bool XFLSound::WriteFiles(const XflContext& context, std::string& error)
{
    if (!MakeXflMediaFolders(context, XflSoundFolderName, error)) return false;
    if (convertedData.empty()) {
        // The item stays in the document (its name and format), without sound.
        context.Warn(name + " is written without its sound: " + conversionError);
        return true;
    }
    const std::filesystem::path file = XflItemFilePath(context.binFolder, name, "dat");
    if (WriteBufferToFile(file.string(), convertedData.data(), convertedData.size(), false)) return true;
    error = "cannot write " + file.string();
    return false;
}

void XFLSound::AddToDocument(XmlElement& domDocument, const XflContext& context)
{
    const std::string path = XflLibraryPath(XflSoundFolderName, name, context.createLibraryFolder);
    XmlElement& item = XflDocumentContainer(domDocument, "media").AddElement("DOMSoundItem");
    item.SetAttribute("name", path);
    if (linkageKind == 1) {
        item.SetAttribute("linkageExportForAS", "true");
        item.SetAttribute("linkageIdentifier", linkageIdentifier);
    }
    if (!linkageUrl.empty()) {
        item.SetAttribute("linkageExportForRS", "true");
        item.SetAttribute("linkageURL", linkageUrl);
    }
    item.SetAttribute("href", path).SetAttribute("soundDataHRef", name + ".dat").SetAttribute("format", formatText);
    if (!exportFormatText.empty()) item.SetAttribute("exportFormat", exportFormatText);
    if (!exportBitsText.empty()) item.SetAttribute("exportBits", exportBitsText);
    item.SetAttribute("sampleCount", sampleCountText);
    if (!dataLengthText.empty()) item.SetAttribute("dataLength", dataLengthText);
    if (!cachedSampleCountText.empty()) item.SetAttribute("cachedSampleCount", cachedSampleCountText);
}

} // namespace kvx
