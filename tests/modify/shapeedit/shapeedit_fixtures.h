// Small movies and a recording sink for the shape edit session's tests.
#pragma once

#include "modify/shapeedit/shape_edit_sink.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kvx {

namespace shapeedit_test {

// A movie of version 8 holding a red square shape (id 1, 0..2000 twips with
// a 40-twip blue line), a 1 x 1 image (id 2) and a square filled with that
// image (id 3).
void WriteSquaresMovie(const std::filesystem::path& file);

struct QueuedEdit {
    uint64_t item = 0;
    const CSWFTag* target = nullptr;
    std::string zlsPath;
    std::string previewPath;
};

// Keeps the last edit per item, as the pending list does.
class RecordingSink : public ShapeEditSink {
public:
    void QueueShapeEdit(uint64_t item, const CSWFTag& target, const std::string& zlsPath,
                        const std::string& previewSwfPath) override
    {
        calls.push_back({item, &target, zlsPath, previewSwfPath});
        queued[item] = calls.back();
    }
    std::string QueuedPreviewPath(uint64_t item) const override
    {
        const auto found = queued.find(item);
        return found == queued.end() ? std::string() : found->second.previewPath;
    }
    void DropShapeEdit(uint64_t item, const CSWFTag&) override { queued.erase(item); }

    std::vector<QueuedEdit> calls;
    std::map<uint64_t, QueuedEdit> queued;
};

// The names of the regular files in the folder, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

} // namespace shapeedit_test

} // namespace kvx
