#include "swf/parse/swf_base_parse.h"

#include "swf/parse/record_passes.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/control_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kvx {

namespace {

constexpr uint64_t kHeaderBytes = 8;
// Signature, version, size, the longest RECT (17 bytes), rate and count.
constexpr uint64_t kLongestMovieHeader = kHeaderBytes + 17 + 4;
constexpr uint64_t kLongestRecordHeader = 6;

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int32_t TwipsToPixels(int32_t min, int32_t max)
{
    return int32_t(std::ceil((double(max) - double(min)) / 20.0));
}

} // namespace

CSWFBaseParse::CSWFBaseParse() = default;
CSWFBaseParse::~CSWFBaseParse() = default;

void CSWFBaseParse::ClearMovie()
{
    pendingLoader_.reset();
    buffer_.Release();
    AttachBuffer();
    movieIn_.Seek(0);
    header_ = {};
    loadError_.clear();
    loadFailure_ = kvx::LoadFailure::None;
    loadWarning_.clear();
    cutShortWarning_.clear();
    characterIds_.clear();
    jpegTables_ = nullptr;
    stageRect_ = {0, 8000, 0, 8000};
    frameRate_ = 12.0f;
    frameCount_ = 1;
    movieSize_ = declaredSize_ = backgroundColor_ = firstRecordPos_ = 0;
    stageWidth_ = stageHeight_ = 0;
    version_ = 0;
    requiredVersion_ = 6;
    scriptVersion_ = 1;
    compressed_ = protected_ = hasProductInfo_ = hasBackgroundColor_ = false;
}

bool CSWFBaseParse::LoadFailed(const kvx::MovieLoader& loader)
{
    loadError_ = loader.Error();
    loadFailure_ = loader.Failure();
    pendingLoader_.reset();
    buffer_.Release();
    AttachBuffer();
    return false;
}

bool CSWFBaseParse::ParseFile(const std::string& path, bool headerOnly)
{
    ClearMovie();
    const std::string fileName = sourceFileName_.empty() ? FileNamePart(path) : sourceFileName_;
    auto loader = std::make_unique<kvx::MovieLoader>();
    if (!loader->Open(path, kvx::NamesProjector(fileName), buffer_)) return LoadFailed(*loader);
    return ParseOpened(std::move(loader), headerOnly);
}

bool CSWFBaseParse::ParseBytes(std::span<const uint8_t> bytes, bool headerOnly)
{
    ClearMovie();
    auto loader = std::make_unique<kvx::MovieLoader>();
    if (!loader->Open(bytes, kvx::NamesProjector(sourceFileName_), buffer_)) return LoadFailed(*loader);
    return ParseOpened(std::move(loader), headerOnly);
}

bool CSWFBaseParse::ParseOpened(std::unique_ptr<kvx::MovieLoader> loader, bool headerOnly)
{
    compressed_ = loader->Compressed();
    version_ = loader->Version();
    declaredSize_ = movieSize_ = loader->DeclaredSize();

    if (headerOnly) {
        pendingLoader_ = std::move(loader);
        if (!EnsureLoaded(kLongestMovieHeader)) return LoadFailed(*pendingLoader_);
        ReadHeaderFields();
        if (!ScanHeaderTags()) return LoadFailed(*pendingLoader_);
        if (compressed_ && pendingLoader_->Complete()) movieSize_ = uint32_t(buffer_.size());
        loadWarning_ = pendingLoader_->Warning();
        cutShortWarning_ = pendingLoader_->CutShort();
        pendingLoader_.reset();
        return true;
    }

    if (!loader->LoadAll()) return LoadFailed(*loader);
    loadWarning_ = loader->Warning();
    cutShortWarning_ = loader->CutShort();
    loader.reset();
    if (compressed_) movieSize_ = uint32_t(buffer_.size());
    AttachBuffer();
    ReadHeaderFields();
    if (progress_) progress_(0, int(std::min<uint64_t>(movieSize_ / 100 * 105, INT_MAX)));
    const bool walked = WalkTags(false, 0, 0);
    CollectCharacterIds();
    if (CSWFTag* root = MovieRoot()) {
        kvx::LinkReferencedRecords(*root);
        kvx::MarkFirstFrameExports(*root);
    }
    if (!walked && loadError_.empty()) loadError_ = "the parse was cancelled";
    return walked;
}

bool CSWFBaseParse::ParseAndRelease(const std::string& path)
{
    const bool parsed = ParseFile(path, false);
    buffer_.Release();
    AttachBuffer();
    movieIn_.Seek(0);
    firstRecordPos_ = 0;
    version_ = 0;
    scriptVersion_ = 1;
    return parsed;
}

bool CSWFBaseParse::WalkTags(bool, int, uint32_t)
{
    return true;
}

void CSWFBaseParse::AttachBuffer()
{
    const uint64_t position = movieIn_.Position();
    movieIn_ = kvx::RecordReader(buffer_.data(), buffer_.size());
    movieIn_.Seek(position);
}

void CSWFBaseParse::ReadHeaderFields()
{
    movieIn_.Seek(kHeaderBytes);
    stageRect_ = movieIn_.Rect();
    stageWidth_ = TwipsToPixels(stageRect_.xmin, stageRect_.xmax);
    stageHeight_ = TwipsToPixels(stageRect_.ymin, stageRect_.ymax);
    frameRate_ = float(movieIn_.U16()) / 256.0f;
    frameCount_ = movieIn_.U16();
    firstRecordPos_ = uint32_t(movieIn_.Position());
}

bool CSWFBaseParse::EnsureLoaded(uint64_t end)
{
    if (!pendingLoader_) return true;
    if (!pendingLoader_->LoadUpTo(end)) return false;
    AttachBuffer();
    return true;
}

// Movies keep their header records (background, protection, product info)
// before the first frame; stopping there keeps browsing a large compressed
// movie from inflating all of it.
bool CSWFBaseParse::ScanHeaderTags()
{
    movieIn_.Seek(firstRecordPos_);
    for (;;) {
        if (!EnsureLoaded(movieIn_.Position() + kLongestRecordHeader)) return false;
        const uint16_t code = GetTagHeader();
        if (code == TagCode::End || code == TagCode::ShowFrame) return true;
        if (code == TagCode::SetBackgroundColor) {
            if (!EnsureLoaded(movieIn_.Position() + 3)) return false;
            backgroundColor_ = kvx::ReadSetBackgroundColor(movieIn_).color & 0xFFFFFF;
            hasBackgroundColor_ = true;
        } else if (code == TagCode::Protect) {
            protected_ = true;
        } else if (code == TagCode::ProductInfo) {
            hasProductInfo_ = true;
        }
        movieIn_.Seek(header_.recordEnd);
    }
}

std::span<const uint8_t> CSWFBaseParse::GetRecordBytes(const kvx::RecordSpan& record) const
{
    const uint64_t end = uint64_t(record.recordOffset) + record.recordLength;
    if (!buffer_.data() || end > buffer_.size()) return {};
    return {buffer_.data() + record.recordOffset, record.recordLength};
}

std::span<const uint8_t> CSWFBaseParse::GetRecordBody(const kvx::RecordSpan& record) const
{
    const auto bytes = GetRecordBytes(record);
    if (bytes.size() < 2) return {};
    kvx::RecordReader reader(bytes);
    const size_t header = kvx::ReadRecordHeader(reader).headerBytes;
    return bytes.subspan(std::min(header, bytes.size()));
}

std::span<const uint8_t> CSWFBaseParse::GetBufferBytes(uint64_t offset, uint64_t length) const
{
    const uint64_t size = buffer_.data() ? buffer_.size() : 0;
    const uint64_t start = std::min(offset, size);
    return {buffer_.data() + start, size_t(std::min(length, size - start))};
}

} // namespace kvx
