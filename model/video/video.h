// An embedded video stream: the DefineVideoStream settings, the data of each
// VideoFrame and, optionally, the sound stream that plays with it.
#pragma once

#include "model/object/component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class zelSound;
class zelSoundInstance;

class zelVideo : public zelComponent {
public:
    zelVideo();
    ~zelVideo() override;

    // The component part; int32 codec; int16 width, height and frame count;
    // the flags byte; int32 frame count and each frame's data as a blob;
    // then the sound stream: its kind (int32), its sound in full, its info,
    // has-loops bool and loop count; or one int32 0 without one.
    void WriteToBinStream(oBinStream& out) const override;
    // The same; streams before version 2.4 have no sound stream part.
    bool ReadFromBinStream(iBinStream& in) override;
    // The settings, copies of the frames and of the sound stream with its sound.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;

    // The sound stream owns its sound, which is in no library.
    void SetSoundStream(std::unique_ptr<zelSoundInstance> stream, std::unique_ptr<zelSound> sound);
    const zelSoundInstance* SoundStream() const { return soundStream_.get(); }

    // 2 Sorenson H.263, 3 screen video, 4 VP6, 5 VP6 with alpha; 0 any other.
    int32_t codecId = 0;
    uint16_t width = 0;  // pixels
    uint16_t height = 0;
    uint16_t frameCount = 0;
    uint8_t videoFlags = 0;  // deblocking and smoothing, as VideoFlags has them
    // Each VideoFrame's VideoData.
    std::vector<std::vector<uint8_t>> frames;

private:
    std::unique_ptr<zelSoundInstance> soundStream_;
    std::unique_ptr<zelSound> soundStreamSound_;
};

} // namespace kvx
