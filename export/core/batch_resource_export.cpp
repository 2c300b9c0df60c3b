#include "export/core/batch_resource_export.h"

#include "app/core/folder_tree.h"
#include "app/core/lang_manager.h"
#include "export/core/batch_export_settings.h"
#include "swf/parse/swf_parse.h"
#include "util/overwrite_prompt.h"
#include "util/unique_file_names.h"
#include "util/utf.h"

#include <map>

namespace kvx {

namespace {

constexpr unsigned kResourceFolderFailed = 244;  // "Create Dir:%s Error!\n"

// The folder name (string id) of each batch category, in category order.
constexpr unsigned kCategoryFolders[kBatchCategoryCount] = {62004, 62019, 62005, 62006, 62020, 62010,
                                                            62011, 62007, 62008, 62009, 62112, 62021};

// The batch category of a record; none for frames and what no category takes.
int BatchCategoryOf(ResourceCategory category)
{
    switch (category) {
    case ResourceCategory::Shape: return int(BatchCategory::Shape);
    case ResourceCategory::MorphShape: return int(BatchCategory::MorphShape);
    case ResourceCategory::Image: return int(BatchCategory::Image);
    case ResourceCategory::Sound:
    case ResourceCategory::StreamSoundHead: return int(BatchCategory::Sound);
    case ResourceCategory::Video:
    case ResourceCategory::VideoStream: return int(BatchCategory::Video);
    case ResourceCategory::Font: return int(BatchCategory::Font);
    case ResourceCategory::Text: return int(BatchCategory::Text);
    case ResourceCategory::Sprite: return int(BatchCategory::Sprite);
    case ResourceCategory::Button: return int(BatchCategory::Button);
    case ResourceCategory::Frame: return -1;
    default: return int(BatchCategory::Misc);
    }
}

enum class Leg { Swf, MediaFile, None };

// The index of "Flash (*.swf)" in each category's list, and of the media
// file where the category has one; every other index has no writer here.
Leg LegOf(int category, int format)
{
    constexpr int kSwfIndex[kBatchCategoryCount] = {2, 0, 1, 1, 1, 1, 2, 1, 0, 0, -1, 0};
    if (format == kSwfIndex[category]) return Leg::Swf;
    const bool media = category == int(BatchCategory::Image) || category == int(BatchCategory::Sound) ||
                       category == int(BatchCategory::Video);
    return media && format == 0 ? Leg::MediaFile : Leg::None;
}

bool WriteMedia(const CSWFParse& movie, int category, const std::string& folder, const CSWFTag& record,
                const std::string& label, UniqueFileNames& names)
{
    if (category == int(BatchCategory::Image)) return movie.ExportImage(folder, record, label, nullptr, nullptr, &names);
    if (category == int(BatchCategory::Sound)) return movie.ExportSound(folder, record, label, nullptr, nullptr, &names);
    return movie.ExportVideo(folder, record, label, nullptr, nullptr, &names);
}

} // namespace

BatchResourceReport BatchExportResources(const BatchExportSettings& settings, CSWFParse& movie,
                                         const std::string& folder,
                                         const std::function<void(const std::u16string&)>& showError)
{
    BatchResourceReport report;
    if (IsOverwriteRunCancelled()) return report;
    if (!EnsureFolderExists(folder, false)) {
        showError(FormatLangString(kResourceFolderFailed, {folder}));
        ++report.notWritten;
        return report;
    }
    std::map<int, UniqueFileNames> names;
    const CSWFTag* root = movie.GetRoot();
    for (const CSWFTag* record : root ? root->Children() : std::vector<CSWFTag*>{}) {
        if (settings.cancelRequested || IsOverwriteRunCancelled()) return report;
        const int category = BatchCategoryOf(record->GetCategory());
        if (category < 0 || !settings.categoryEnabled[size_t(category)]) continue;
        std::u16string folderName;
        LoadLangString(folderName, kCategoryFolders[category]);
        const std::string categoryFolder = folder + "/" + WideToNativeUtf8(folderName);
        EnsureFolderExists(categoryFolder, false);
        const std::string label = record->FormatLabel(true, true);
        bool written = false;
        switch (LegOf(category, settings.categoryFormat[size_t(category)])) {
        case Leg::Swf: {
            const std::string path = categoryFolder + "/" + names[category].Claim(label, "swf");
            TwipsRect rect;
            // Misc records are written without the question.
            written = (category == int(BatchCategory::Misc) || ConfirmOverwriteFile(path)) &&
                      movie.ExportTagAsSwf(path, *record, rect, true);
            break;
        }
        case Leg::MediaFile: written = WriteMedia(movie, category, categoryFolder, *record, label, names[category]); break;
        case Leg::None: break;
        }
        ++(written ? report.written : report.notWritten);
    }
    // Frames and scripts need the frame and script writers of the resource
    // pane's export; a batch that asks for them does not count as complete.
    for (BatchCategory category : {BatchCategory::Frame, BatchCategory::Action})
        if (settings.categoryEnabled[size_t(category)]) ++report.notWritten;
    return report;
}

} // namespace kvx
