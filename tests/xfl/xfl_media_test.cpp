// Sounds and videos: the ".dat" files in bin and their DOMSoundItem and
// DOMVideoItem entries.
#include "xfl/xfl_sound.h"
#include "xfl/xfl_video.h"

#include "exportkit/export_context.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"
#include "xfl/xfl_export.h"

#include "exportkit/xml_element.h"
#include "model/object/data_keeper.h"
#include "model/sound/mp3_codec.h"
#include "model/sound/sound.h"
#include "model/video/video.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_xml.h"
#include "xfl_dat_bytes.h"
#include "xfl_query.h"

#include "exportkit/mp3_reencoder.h"
#include "exportkit/sound_media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// A sine as MP3 frames from libmp3lame.
std::vector<uint8_t> SineMp3(int rate, bool stereo, int bitRate, size_t samples)
{
    Mp3Encoder encoder;
    EXPECT_TRUE(encoder.Open(rate, rate, stereo, bitRate));
    std::vector<int16_t> sine(samples);
    // A quiet tone, with a peak of 8000 out of 32767. A step of 0.05 radians per sample is about
    // 175 Hz at a rate of 22050.
    for (size_t i = 0; i < samples; ++i) sine[i] = int16_t(8000 * std::sin(double(i) * 0.05));
    std::vector<uint8_t> out, block;
    // Feeds the encoder one frame's worth of samples at a time; the min() below shortens the last
    // block when the count is not a multiple of the frame size.
    for (size_t at = 0; at < samples; at += Mp3Decoder::kFrameSamples) {
        // The same samples serve as left and right channel, so one buffer is enough for mono and
        // stereo.
        EXPECT_TRUE(encoder.Encode(sine.data() + at, sine.data() + at,
                                   std::min(Mp3Decoder::kFrameSamples, samples - at), block));
        out.insert(out.end(), block.begin(), block.end());
    }
    // The encoder holds back samples between calls. Without the flushed bytes the end of the tone
    // would be missing.
    EXPECT_TRUE(encoder.Flush(block));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// Wraps raw 16-bit mono samples in the usual 44-byte WAVE header. sampleBytes should hold whole
// samples, two bytes each with the low byte first.
std::vector<uint8_t> Wave16Mono(const std::vector<uint8_t>& sampleBytes, uint32_t rate)
{
    std::vector<uint8_t> out;
    // Appends the low bytes of a value, lowest first, as RIFF requires: put(11025, 4) gives 11 2B
    // 00 00 in hex.
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight leading bytes: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36. Six sample bytes give 42.
    put(uint32_t(36 + sampleBytes.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk in order: its length 16, PCM, one channel, the rate, bytes per second,
    // bytes per sample frame and bits per sample. The comma operator evaluates left to right, so
    // the fields land in this order.
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(uint32_t(sampleBytes.size()), 4);
    out.insert(out.end(), sampleBytes.begin(), sampleBytes.end());
    return out;
}

// Serializes a document holding just this item. A test that checks lengths or sample counts calls
// WriteFiles first, so that the attributes can be compared with the file written.
std::string SoundItemXml(kvx::XFLSound& item, const kvx::XflContext& context)
{
    kvx::XmlElement document("DOMDocument");
    item.AddToDocument(document, context);
    std::string out, error;
    EXPECT_TRUE(kvx::WriteXflXml(document, out, error)) << error;
    return out;
}

// An attribute that is missing and one that is present but empty both come back as an empty
// string. Tests that must tell them apart also count the attributes.
std::string SoundAttribute(const std::string& xml, const std::string& name)
{
    return test::XflQuery(xml, "/DOMDocument/media/DOMSoundItem/@" + name);
}

TEST(XflSound, FormatTextsAndExportBits)
{
    // The arguments are rate, sample size and channels, the last two as 0 or 1. The rate may be a
    // code from 0 to 3 or, as with 11, a figure in kHz; 48 matches neither and falls back to 5kHz.
    EXPECT_EQ(kvx::XflSoundFormatText(2, 1, 1), "22kHz 16bit Stereo");
    EXPECT_EQ(kvx::XflSoundFormatText(0, 0, 0), "5kHz 8bit Mono");
    EXPECT_EQ(kvx::XflSoundFormatText(3, 1, 0), "44kHz 16bit Mono");
    EXPECT_EQ(kvx::XflSoundFormatText(11, 1, 0), "11kHz 16bit Mono");
    EXPECT_EQ(kvx::XflSoundFormatText(48, 1, 0), "5kHz 16bit Mono");
    // Pairs of bit rate and expected index. A bit rate of 0 still gets an index, the same 7 as 96.
    const std::pair<int, int32_t> bits[] = {{8, 6}, {128, 16}, {160, 17}, {96, 7}, {0, 7}};
    for (const auto& [rate, expected] : bits) EXPECT_EQ(kvx::SoundBitRateIndex(rate), expected) << rate;
}

TEST(XflSound, WaveformTakesEveryStepthSignalByte)
{
    std::vector<uint8_t> signal(1000);
    for (size_t i = 0; i < signal.size(); ++i) signal[i] = uint8_t(i);
    // The step grows with the rate: about 22050 / 5512 = 4 here, so 1000 bytes leave 250. At 5512
    // the step is 1 and the signal is copied whole.
    EXPECT_EQ(kvx::Mp3Reencoder::Waveform(signal, 22050).size(), 250u);
    EXPECT_EQ(kvx::Mp3Reencoder::Waveform({0x00, 0xFF, 0x80}, 5512), (std::vector<uint8_t>{0x00, 0xFF, 0x80}));
    // Interleaved stereo at 44.1 kHz: positions 0, 8, 16 are all left samples.
    std::vector<uint8_t> stereo(24);
    // The odd bytes hold 0xFF, so picking even one of them would show in the result.
    for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = i % 2 ? 0xFF : 0x00;
    EXPECT_EQ(kvx::Mp3Reencoder::Waveform(stereo, 44100), (std::vector<uint8_t>{0x00, 0x00, 0x00}));
}

TEST(XflSound, Mp3IsReencodedAt64KbitWithItsWaveform)
{
    ModelRun run;
    test::ScratchDir dir;
    zelSound sound;
    sound.characterId = 4;
    // One second of mono sound at 128 kbit. The bit rate of 64000 checked at the end can therefore
    // come from a new encoding and not from copied frames.
    ASSERT_TRUE(sound.SetSoundData(SineMp3(22050, false, 128, 22050)));
    kvx::XflContext context;
    context.binFolder = dir.path() / "bin";
    context.libraryFolder = dir.path() / "LIBRARY";
    context.createLibraryFolder = true;
    kvx::XFLSound item;
    // The order is Build, WriteFiles, then the XML: the lengths read from the XML below describe
    // the file written in between.
    item.Build(sound, context);
    std::string error;
    ASSERT_TRUE(item.WriteFiles(context, error)) << error << item.conversionError;
    EXPECT_TRUE(fs::is_directory(dir.path() / "LIBRARY/Sound"));

    const std::string xml = SoundItemXml(item, context);
    EXPECT_EQ(SoundAttribute(xml, "name"), "Sound/sound 4");
    EXPECT_EQ(SoundAttribute(xml, "soundDataHRef"), "sound 4.dat");
    EXPECT_EQ(SoundAttribute(xml, "format"), "22kHz 16bit Mono");
    EXPECT_EQ(SoundAttribute(xml, "exportFormat"), "0");
    EXPECT_EQ(SoundAttribute(xml, "exportBits"), "16");
    const std::vector<uint8_t> dat = test::ReadBytes(dir.path() / "bin/sound 4.dat");
    // stoul throws on an empty string, so a missing length also fails the test.
    const size_t mp3Bytes = std::stoul(SoundAttribute(xml, "dataLength"));
    const size_t waveformBytes = std::stoul(SoundAttribute(xml, "cachedSampleCount"));
    // The file is the MP3 data, one byte with the value 1, and the waveform. The size is asserted
    // first because the next line indexes at mp3Bytes.
    ASSERT_EQ(dat.size(), mp3Bytes + 1 + waveformBytes);
    EXPECT_EQ(dat[mp3Bytes], 1);
    // At this rate one waveform byte stands for four signal bytes, so 22050 samples need at least
    // 5513. It is a lower bound, since MP3 coding can add samples at the start and end.
    EXPECT_GE(waveformBytes * 4, 22050u);

    const fs::path mp3 = dir.path() / "part.mp3";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before ffprobe opens it.
    std::ofstream(mp3, std::ios::binary).write(reinterpret_cast<const char*>(dat.data()), std::streamsize(mp3Bytes));
    // An outside reader checks the MP3 part by itself, without the waveform that follows it in the
    // file. The test needs ffprobe at this path.
    const auto probe = test::RunCommand("/usr/bin/ffprobe", {"-v", "error", "-show_entries",
                                                             "stream=bit_rate,sample_rate,channels", "-of",
                                                             "default=noprint_wrappers=1", mp3.string()});
    EXPECT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_NE(probe.out.find("bit_rate=64000"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find("sample_rate=22050"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find("channels=1"), std::string::npos) << probe.out;
}

TEST(XflSound, WaveKeepsItsDataChunkAndSetsOnlyFormatAndSampleCount)
{
    ModelRun run;
    test::ScratchDir dir;
    zelSound sound;
    sound.characterId = 5;
    // Six bytes are three 16-bit mono samples, which is the sampleCount expected below.
    const std::vector<uint8_t> samples = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(sound.SetSoundData(Wave16Mono(samples, 11025)));
    kvx::XflContext context;
    context.binFolder = dir.path() / "bin";
    kvx::XFLSound item;
    item.Build(sound, context);
    std::string error;
    ASSERT_TRUE(item.WriteFiles(context, error)) << error;
    // The file holds the data chunk's bytes alone, with no WAVE header and no waveform after them.
    EXPECT_EQ(test::ReadBytes(dir.path() / "bin/sound 5.dat"), samples);
    const std::string xml = SoundItemXml(item, context);
    EXPECT_EQ(SoundAttribute(xml, "format"), "11kHz 16bit Mono");
    EXPECT_EQ(SoundAttribute(xml, "sampleCount"), "3");
    // The total of five attributes catches any that belong to the MP3 path, such as dataLength or
    // cachedSampleCount.
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMSoundItem/@*)"), "5");
}

// An ActionScript 3 movie binds a sound to a class (SymbolClass), which the
// authoring tool reads from "linkageClassName" only; an ActionScript 2
// export name stays the identifier.
TEST(XflSound, LinkageNamesTheClassOfAnActionScript3Sound)
{
    ModelRun run;
    zelSound sound;
    sound.characterId = 6;
    ASSERT_TRUE(sound.SetSoundData(Wave16Mono({1, 2}, 11025)));
    // Each row gives the two names set on the item and the two expected in the XML. When a class
    // name is set it is written and the identifier is left out, even though both hold
    // "BlankSound"; without one the identifier is written.
    const struct {
        const char* identifier;
        const char* className;
        const char* identifierWritten;
        const char* classWritten;
    } cases[] = {{"BlankSound", "BlankSound", "", "BlankSound"}, {"beep", "", "beep", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        kvx::XflContext context;
        kvx::XFLSound item;
        item.Build(sound, context);
        // Linkage is filled in after Build and before the XML is made, which is when these fields
        // are read.
        item.linkageKind = 1;
        item.linkageIdentifier = c.identifier;
        item.linkageClassName = c.className;
        const std::string xml = SoundItemXml(item, context);
        EXPECT_EQ(SoundAttribute(xml, "linkageExportForAS"), "true");
        EXPECT_EQ(SoundAttribute(xml, "linkageIdentifier"), c.identifierWritten);
        EXPECT_EQ(SoundAttribute(xml, "linkageClassName"), c.classWritten);
        // Two attributes means linkageExportForAS and one name. This count proves the other name
        // is absent, as the query above gives an empty string for an absent attribute too.
        EXPECT_EQ(test::XflQuery(xml, "count(//DOMSoundItem/@*[starts-with(name(), 'linkage')])"), "2");
    }
}

TEST(XflSound, Mp3WithoutAFrameHeaderKeepsItsItemAndWarns)
{
    ModelRun run;
    test::ScratchDir dir;
    zelSound sound;
    sound.characterId = 6;
    // The format says MP3 but no sound data is set, so there is no frame header to find.
    sound.format = SoundDataMp3;
    kvx::XflContext context;
    context.binFolder = dir.path() / "bin";
    std::vector<std::string> warnings;
    // The context holds a pointer to this list, so the list has to stay alive while the files are
    // written.
    context.warnings = &warnings;
    kvx::XFLSound item;
    item.Build(sound, context);
    std::string error;
    // Unusable sound data counts as a warning and not as a failure: the call succeeds, no data
    // file appears, and the one warning names the sound.
    EXPECT_TRUE(item.WriteFiles(context, error)) << error;
    EXPECT_FALSE(fs::exists(dir.path() / "bin/sound 6.dat"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("sound 6"), std::string::npos) << warnings[0];
    const std::string xml = SoundItemXml(item, context);
    // The count shows that sampleCount is present, and the next line that it is empty.
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMSoundItem/@sampleCount)"), "1");
    EXPECT_EQ(SoundAttribute(xml, "sampleCount"), "");
}

TEST(XflVideo, DatHeaderIndexAdjustmentFramesAndTrailer)
{
    // kind, codec, 27, width, height, 38, has codec, reserved.
    constexpr size_t kIndexStart = 1 + 1 + 27 + 4 + 4 + 38 + 1 + 4;
    constexpr size_t kTrailerBytes = 24;
    struct Case {
        int32_t codec;
        std::vector<size_t> frameSizes;
        bool adjustment;
    };
    // Codecs 4 and 5, the two VP6 kinds in SWF, have one extra byte between the index and the
    // frames; 2 and 3 do not. The empty frame lists show that this byte does not depend on there
    // being frames.
    const Case cases[] = {{2, {}, false}, {4, {}, true}, {5, {10, 20, 30}, true}, {3, {10, 20, 30}, false}};
    for (const Case& c : cases) {
        zelVideo video;
        video.codecId = c.codec;
        video.width = 100;
        video.height = 75;
        // Makes a frame of the given size filled with that same number, so size 10 gives ten bytes
        // of value 10.
        for (size_t size : c.frameSizes) video.frames.emplace_back(size, uint8_t(size));
        const std::vector<uint8_t> dat = kvx::BuildXflVideoDat(video);
        size_t frameBytes = 0;
        for (size_t size : c.frameSizes) frameBytes += size;
        // An index entry takes 17 bytes: three 32-bit values, one byte and another 32-bit value.
        // The index starts at 80, so three frames end it at 131. With codec 5 the whole file is
        // 131 + 1 + 60 + 24 = 216 bytes.
        const size_t indexEnd = kIndexStart + 17 * c.frameSizes.size();
        ASSERT_EQ(dat.size(), indexEnd + (c.adjustment ? 1 : 0) + frameBytes + kTrailerBytes) << c.codec;
        EXPECT_EQ(dat[0], 3);
        EXPECT_EQ(dat[1], c.codec);
        // The width follows the two leading bytes and the 27-byte block, at 1 + 1 + 27 = 29, and
        // the height comes four bytes later.
        EXPECT_EQ(test::DatU32At(dat, 29), 100u);
        EXPECT_EQ(test::DatU32At(dat, 33), 75u);
        if (c.adjustment) {
            EXPECT_EQ(dat[indexEnd], 0x4B);
        }
        // Six 32-bit values, read from the end of the file so that the check does not depend on
        // the frames before them.
        const std::vector<uint32_t> trailer = {1, 0, 0, 0, 0xFFFEFF00, 0};
        for (size_t i = 0; i < trailer.size(); ++i) EXPECT_EQ(test::DatU32At(dat, dat.size() - kTrailerBytes + 4 * i), trailer[i]);
        // The table below describes three frames, so the cases without frames stop here.
        if (c.frameSizes.size() != 3) continue;
        // Per frame: its size, a constant 1, a value that is 5 for the first frame and 4 for the
        // later ones, and the running total of bytes including this frame: 10, 30, 60.
        const uint32_t expected[3][4] = {{10, 1, 5, 10}, {20, 1, 4, 30}, {30, 1, 4, 60}};
        for (size_t i = 0; i < 3; ++i) {
            const size_t at = kIndexStart + 17 * i;
            EXPECT_EQ(test::DatU32At(dat, at), expected[i][0]);
            EXPECT_EQ(test::DatU32At(dat, at + 4), expected[i][1]);
            EXPECT_EQ(test::DatU32At(dat, at + 8), expected[i][2]);
            // The byte is 1 while another frame follows and 0 on the last one.
            EXPECT_EQ(dat[at + 12], i == 2 ? 0 : 1);
            EXPECT_EQ(test::DatU32At(dat, at + 13), expected[i][3]);
        }
    }
}

TEST(XflVideo, ItemInTheVideoFolderWithItsDataFile)
{
    ModelRun run;
    test::ScratchDir dir;
    // The video has an id but no frames, and it still gets a data file and a library entry.
    zelVideo video;
    video.characterId = 5;
    kvx::XflContext context;
    context.createLibraryFolder = true;
    context.binFolder = dir.path() / "bin";
    context.libraryFolder = dir.path() / "LIBRARY";
    kvx::XFLVideo item;
    item.Build(video, context);
    std::string error;
    ASSERT_TRUE(item.WriteFiles(context, error)) << error;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "bin/streamvideo 5.dat"));
    kvx::XmlElement document("DOMDocument");
    item.AddToDocument(document, context);
    std::string xml;
    ASSERT_TRUE(kvx::WriteXflXml(document, xml, error));
    EXPECT_EQ(test::XflQuery(xml, "//DOMVideoItem/@name"), "Video/streamvideo 5");
    // The library name carries the "Video/" folder, while the data reference is just the file name
    // inside bin.
    EXPECT_EQ(test::XflQuery(xml, "//DOMVideoItem/@videoDataHRef"), "streamvideo 5.dat");
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMVideoItem/@*)"), "3");
}

// A stream the movie defines with id 0 keeps its item, its data file and
// its instance on the main timeline: the player shows it.
TEST(XflVideo, AStreamOfIdZeroIsKeptWithItsInstance)
{
    test::ScratchDir dir;
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::VideoStreamOfIdZero(), false)) << movie.GetLoadError();
    kvx::ExportContext context;
    kvx::XFLExport exporter(context);
    // Exporting to "v.xfl" puts the document in a folder "v" beside it, which is where the paths
    // below look.
    ASSERT_TRUE(exporter.Export(movie, (dir.path() / "v.xfl").string()));
    const std::string xml = test::ReadText(dir.path() / "v/DOMDocument.xml");
    ASSERT_EQ(test::XflQuery(xml, "count(//DOMVideoItem)"), "1");
    const std::string item = test::XflQuery(xml, "//DOMVideoItem/@name");
    // The instance is compared with the name read from the library entry, so the two must agree
    // whatever name the exporter gives a stream of id 0.
    EXPECT_EQ(test::XflQuery(xml, "//DOMVideoInstance/@libraryItemName"), item);
    const std::string data = test::XflQuery(xml, "//DOMVideoItem/@videoDataHRef");
    // An empty name would turn the path in the next check into the bin folder itself, so the test
    // stops here.
    ASSERT_FALSE(data.empty());
    EXPECT_GT(fs::file_size(dir.path() / "v/bin" / data), 9u) << "the three frames' bytes";
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMSymbolInstance|//DOMShape)"), "1") << "the rectangle stays";
}

} // namespace

} // namespace kvx
