// The FLA export through the real importer: small movies built here and
// every real movie of the fixtures, each read back by libgsf and npm cfb.
#include "compound_readers.h"

#include "exportkit/export_context.h"
#include "fla/export_core.h"
#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "support/fixtures.h"
#include "support/movie_kit/kit_writer.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/sprite_tag.h"

#include <gtest/gtest.h>

#include <future>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

Names StreamNames(const test::fla::Streams& streams)
{
    Names names;
    for (const auto& [name, bytes] : streams) names.push_back(name);
    return names;
}

// "Symbol 1" … "Symbol n" and "Media 1" … "Media m" without gaps, one page.
std::string NumberingProblem(const Names& names)
{
    size_t symbols = 0, media = 0, pages = 0;
    for (const std::string& name : names) {
        if (name.starts_with("Symbol ")) ++symbols;
        else if (name.starts_with("Media ")) ++media;
        else if (name.starts_with("Page ")) ++pages;
        else if (name != "Contents") return "unexpected stream " + name;
    }
    if (pages != 1) return "expected one page";
    const auto has = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    for (size_t k = 1; k <= symbols; ++k)
        if (!has("Symbol " + std::to_string(k))) return "no Symbol " + std::to_string(k);
    for (size_t k = 1; k <= media; ++k)
        if (!has("Media " + std::to_string(k))) return "no Media " + std::to_string(k);
    return "";
}

class FlaMovies : public ::testing::Test {
protected:
    // Exports the movie to out/<name>.fla; the core for its results.
    std::unique_ptr<kvx::CFLAExportCore> Export(const CSWFParse& movie, const std::string& name)
    {
        auto core = std::make_unique<kvx::CFLAExportCore>(context);
        fs::create_directories(dir / "out");
        core->ExportFla(movie, Document(name).string());
        return core;
    }
    fs::path Document(const std::string& name) const { return dir / "out" / (name + ".fla"); }

    test::ScratchDir dir;
    kvx::ExportContext context;
};

TEST_F(FlaMovies, ShapeImageAndSpriteAreNumberedInLibraryOrder)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    FMovieWriter writer;
    const uint16_t shape = test::kit::AddRectangle(writer, 400, 200, FColor(0, 128, 0));
    std::vector<uint8_t> argb;
    for (int i = 0; i < 4 * 4; ++i) argb.insert(argb.end(), {255, uint8_t(i * 16), 0, 0});
    writer.AddTag(std::make_unique<FDTDefineBitsLossless2>(writer, 5, 4, 4, std::span<const uint8_t>(), 0, argb));
    auto sprite = std::make_unique<FDTSprite>(writer);
    sprite->AddTag(test::kit::Place(1, shape, test::kit::Translation(0, 0)));
    sprite->AddTag(test::kit::ShowFrame());
    const test::kit::Movie bytes = test::kit::PlacedOnce(writer, test::kit::Add(writer, std::move(sprite)), 100, 100);
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(bytes, false));

    std::vector<uint16_t> ids;
    context.progress = [&](int stage, int value) {
        if (stage == 1 && value == 50)
            for (const auto& component : zelDataKeeper::Instance().Library().Components())
                ids.push_back(component->characterId);
    };
    const auto core = Export(movie, "three");
    ASSERT_EQ(core->Result(), kvx::FlaExportResult::Exported) << core->Error();
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3}));
    const test::fla::ReadBack back = test::fla::ReadWithGsf(Document("three"));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(StreamNames(back.streams), (Names{"Contents", "Media 1", "Page 1", "Symbol 1", "Symbol 2"}));
}

// The player shows a video stream defined with id 0: the document keeps it
// as a symbol with its media stream beside the rectangle's.
TEST_F(FlaMovies, AVideoStreamOfIdZeroKeepsItsMedia)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::VideoStreamOfIdZero(), false));
    const auto core = Export(movie, "video");
    ASSERT_EQ(core->Result(), kvx::FlaExportResult::Exported) << core->Error();
    const test::fla::ReadBack back = test::fla::ReadWithGsf(Document("video"));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(StreamNames(back.streams), (Names{"Contents", "Media 1", "Page 1", "Symbol 1"}));
}

// ffmpeg's pictures, each defined under id 0 and shown by one shape that
// fills with bitmap 0: every picture is a media stream, and the shape is a
// symbol for each picture it shows, each filling with its picture.
TEST_F(FlaMovies, PicturesUnderIdZeroAreKeptEachWithTheShapeShowingIt)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::PicturesUnderIdZero(), false));
    std::vector<std::string> fills;
    context.progress = [&](int stage, int value) {
        if (stage != 1 || value != 50) return;
        for (const auto& component : zelDataKeeper::Instance().Library().Components()) {
            if (!component->IsType(GObjShape)) continue;
            for (const auto& fill : static_cast<const zelShape&>(*component).fillStyles)
                fills.push_back(fill->bitmap ? std::to_string(fill->bitmap->width) + " pixels" : "no picture");
        }
    };
    const auto core = Export(movie, "pictures");
    ASSERT_EQ(core->Result(), kvx::FlaExportResult::Exported) << core->Error();
    EXPECT_EQ(fills, (std::vector<std::string>{"8 pixels", "8 pixels", "8 pixels"}));
    const test::fla::ReadBack back = test::fla::ReadWithGsf(Document("pictures"));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(StreamNames(back.streams), (Names{"Contents", "Media 1", "Media 2", "Media 3", "Page 1", "Symbol 1",
                                                "Symbol 2", "Symbol 3"}));
}

TEST_F(FlaMovies, ProgressRunsFromTheImportToTheEnd)
{
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::MaskWithTwoLayers(), false));
    std::vector<std::pair<int, int>> reports;
    context.progress = [&](int stage, int value) { reports.emplace_back(stage, value); };
    const auto core = Export(movie, "mask");
    ASSERT_EQ(core->Result(), kvx::FlaExportResult::Exported) << core->Error();
    // Three rectangles: the import's 0 … 40, then 40, 45, 50, 66, 83, 100.
    ASSERT_GE(reports.size(), 8u);
    EXPECT_EQ(reports.front(), std::make_pair(0, 100));
    const std::vector<std::pair<int, int>> tail(reports.end() - 7, reports.end());
    EXPECT_EQ(tail, (std::vector<std::pair<int, int>>{{1, 40}, {1, 45}, {1, 50}, {1, 66}, {1, 83}, {1, 100}, {2, 0}}));
    for (size_t i = 1; i + 7 < reports.size(); ++i) {
        EXPECT_EQ(reports[i].first, 1);
        EXPECT_GE(reports[i].second, 0);
        EXPECT_LE(reports[i].second, 40);
    }
}

// What both readers gave of one exported document.
struct DocumentReadBack {
    std::string name;
    test::fla::ReadBack gsf;
    test::fla::ReadBack cfb;
};

// gsf names and sizes the streams; cfb, when there, gives the same streams
// with their bytes (one node process for the group). The documents' folders
// go once they are read.
std::vector<DocumentReadBack> ReadDocumentsBack(const std::vector<std::pair<std::string, fs::path>>& documents,
                                                bool withCfb)
{
    std::vector<DocumentReadBack> backs;
    std::vector<fs::path> readByGsf;
    for (const auto& [name, document] : documents) {
        backs.push_back({name, test::fla::ReadWithGsf(document, false), {}});
        if (backs.back().gsf.ok) readByGsf.push_back(document);
    }
    if (withCfb) {
        std::vector<test::fla::ReadBack> cfb = test::fla::ReadWithCfb(readByGsf);
        for (size_t i = 0, next = 0; i < backs.size(); ++i)
            if (backs[i].gsf.ok) backs[i].cfb = std::move(cfb[next++]);
    }
    std::error_code ignored;
    for (const auto& [name, document] : documents) fs::remove_all(document.parent_path(), ignored);
    return backs;
}

void CheckDocumentReadBack(const DocumentReadBack& back, bool withCfb)
{
    SCOPED_TRACE(back.name);
    ASSERT_TRUE(back.gsf.ok) << back.gsf.error;
    EXPECT_EQ(NumberingProblem(StreamNames(back.gsf.streams)), "");
    if (!withCfb) return;
    ASSERT_TRUE(back.cfb.ok) << back.cfb.error;
    EXPECT_EQ(StreamNames(back.cfb.streams), StreamNames(back.gsf.streams));
    // Every page and symbol stream holds a page record.
    const std::vector<uint8_t> page = {0x01, 0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'P', 'i', 'c', 'P', 'a', 'g', 'e'};
    for (const auto& [stream, bytes] : back.cfb.streams) {
        EXPECT_EQ(bytes.size(), back.gsf.streams.at(stream).size()) << stream;
        if (!stream.starts_with("Page ") && !stream.starts_with("Symbol ")) continue;
        EXPECT_TRUE(bytes.size() > page.size() && std::equal(page.begin(), page.end(), bytes.begin())) << stream;
    }
}

// Every kit movie and every real movie gives a document both readers read
// alike, with its streams numbered without gaps. The readers (other
// processes) of a group of documents run while the next group exports.
TEST_F(FlaMovies, EveryMovieGivesADocumentBothReadersRead)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const bool withCfb = test::fla::CfbMissing().empty();
    constexpr size_t kDocumentsPerRead = 8;
    std::vector<std::pair<std::string, test::kit::Movie>> movies;
    for (const test::kit::Entry& entry : test::kit::AllMovies()) movies.emplace_back("kit-" + entry.name, entry.build());
    for (const fs::path& file : test::CorpusMovies()) movies.emplace_back(file.stem().string(), test::ReadBytes(file));
    size_t exported = 0;
    std::vector<std::pair<std::string, fs::path>> group;
    std::future<std::vector<DocumentReadBack>> reading;
    // Checks the group being read and starts reading the one just exported.
    const auto readGroup = [&] {
        if (reading.valid())
            for (const DocumentReadBack& back : reading.get()) {
                CheckDocumentReadBack(back, withCfb);
                if (HasFatalFailure()) return;
            }
        if (!group.empty()) reading = std::async(std::launch::async, ReadDocumentsBack, std::move(group), withCfb);
        group.clear();
    };
    for (const auto& [name, bytes] : movies) {
        CSWFParse movie;
        // An unreadable movie (LZMA) is the parser's to report.
        if (!movie.ParseBytes(bytes, false)) continue;
        // Each document in a folder of its own: the ones before may still be read.
        const fs::path folder = dir / "documents" / name;
        fs::create_directories(folder);
        const fs::path document = folder / (name + ".fla");
        kvx::CFLAExportCore core(context);
        core.ExportFla(movie, document.string());
        ASSERT_EQ(core.Result(), kvx::FlaExportResult::Exported) << name << ": " << core.Error();
        ++exported;
        group.emplace_back(name, document);
        if (group.size() < kDocumentsPerRead) continue;
        readGroup();
        if (HasFatalFailure()) return;
    }
    readGroup();
    if (!HasFatalFailure()) readGroup();
    EXPECT_GE(exported, movies.size() - 1);
}

} // namespace

} // namespace kvx
