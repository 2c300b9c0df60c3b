// The library item of a sound: a DOMSoundItem in the document's media list
// and its data in "bin" as item name + ".dat". An MP3 sound is decoded and
// re-encoded at 64 kbit/s and followed by a small 8-bit waveform for
// display; a WAV sound keeps the bytes of its data chunk.
#pragma once

#include "xfl/xfl_object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class zelSound;

class XFLSound : public XFLObject {
public:
    // Keeps the sound, names the item and converts its data.
    void Build(zelObj& object, XflContext& context) override;
    // Fills the texts and the converted data; true when the data is not
    // empty, else the reason is kept in conversionError.
    bool ConvertSoundData(zelSound& sound);
    // bin/sound N.dat; false, with the reason, when it cannot be written. A
    // sound that could not be converted writes none and warns.
    bool WriteFiles(const XflContext& context, std::string& error) override;
    // The DOMSoundItem, written even when the conversion failed.
    void AddToDocument(XmlElement& domDocument, const XflContext& context) override;

    std::string formatText;
    std::string sampleCountText;
    std::string dataLengthText;
    std::string cachedSampleCountText;
    std::string exportBitsText;
    std::string exportFormatText;
    std::vector<uint8_t> convertedData;
    std::string conversionError;
};

// "22kHz 16bit Stereo": the rate, sample size and channel names of a
// sound's SWF rate code, size and type bytes.
std::string XflSoundFormatText(uint8_t rateCode, uint8_t sizeByte, uint8_t typeByte);

} // namespace kvx
