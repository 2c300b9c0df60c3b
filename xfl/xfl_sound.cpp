/*
 * Converts a sound once, in Build, into attribute texts and data bytes that the later steps only
 * read. WriteFiles stores the bytes and AddToDocument writes the texts, both under the name set by
 * Build. A failed conversion does not stop the export: empty data marks it and conversionError
 * holds the reason for the warning.
 */
#include "xfl/xfl_sound.h"

#include "exportkit/sound_media.h"
#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/sound/sound.h"
#include "model/sound/sound_rate.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_document.h"
#include "xfl/xfl_names.h"


namespace kvx {

namespace {

// HzToSoundRate's result is taken either as an index from 0 to 3 or as a rate in kHz: 2 and 22
// both give "22kHz". Other values fall back to "5kHz".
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
    // Any nonzero size or type byte counts as 16 bit or stereo, not just 1.
    return std::string(RateName(rateCode)) + (sizeByte ? " 16bit" : " 8bit") + (typeByte ? " Stereo" : " Mono");
}

void XFLSound::Build(zelObj& object, XflContext&)
{
    modelObject = &object;
    name = MakeXflItemName(object);
    ConvertSoundData(static_cast<zelSound&>(object));
}

bool XFLSound::ConvertSoundData(zelSound& sound)
{
    // Set before the encoding, so that the item has its format even when that fails.
    formatText = XflSoundFormatText(sound.rateCode, sound.sizeByte, sound.typeByte);
    std::optional<SoundMediaBytes> media = EncodeSoundMedia(sound, conversionError);
    // Cleared before the failure return, because WriteFiles takes empty data as the sign of a
    // failed conversion.
    convertedData.clear();
    if (!media) return false;
    sampleCountText = FormatXflInt(media->sampleCount);
    if (media->mp3) {
        dataLengthText = FormatXflInt(media->mp3ByteCount);
        cachedSampleCountText = FormatXflInt(media->waveformByteCount);
        exportBitsText = FormatXflInt(SoundBitRateIndex(media->sourceBitRate));
        exportFormatText = "0";
    }
    convertedData = std::move(media->data);
    return true;
}

bool XFLSound::WriteFiles(const XflContext& context, std::string& error)
{
    // The folders are made before the data is looked at, so they are asked for even when no sound
    // follows.
    if (!MakeXflMediaFolders(context, XflSoundFolderName, error)) return false;
    if (convertedData.empty()) {
        // The item stays in the document (its name and format), without sound.
        context.Warn(name + " is written without its sound: " + conversionError);
        return true;
    }
    const std::filesystem::path file = XflItemFilePath(context.binFolder, name, "dat");
    if (context.WriteDocumentFile(file, convertedData)) return true;
    error = "cannot write " + file.string();
    return false;
}

void XFLSound::AddToDocument(XmlElement& domDocument, const XflContext& context)
{
    const std::string path = XflLibraryPath(XflSoundFolderName, name, context.createLibraryFolder);
    XmlElement& item = XflDocumentContainer(domDocument, "media").AddElement("DOMSoundItem");
    item.SetAttribute("name", path);
    SetMediaLinkage(item);
    item.SetAttribute("href", path).SetAttribute("soundDataHRef", name + ".dat").SetAttribute("format", formatText);
    // This text and the bit rate, data length and cached count are filled for MP3 media only; an
    // empty one leaves its attribute out.
    if (!exportFormatText.empty()) item.SetAttribute("exportFormat", exportFormatText);
    if (!exportBitsText.empty()) item.SetAttribute("exportBits", exportBitsText);
    item.SetAttribute("sampleCount", sampleCountText);
    if (!dataLengthText.empty()) item.SetAttribute("dataLength", dataLengthText);
    if (!cachedSampleCountText.empty()) item.SetAttribute("cachedSampleCount", cachedSampleCountText);
}

} // namespace kvx
