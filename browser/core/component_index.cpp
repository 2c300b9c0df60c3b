/*
 * Keeps, for each authoring tool version, a list of the components found in .swc archives, and
 * answers lookups by class name. The lists come either from line-based files in a cache folder or
 * from a scan on a thread of its own, which rewrites those files. Both ways fill a private set of
 * tables and swap it in under the mutex, so a reader sees the old index or the new one but no
 * mixture. Lookups also gather the classes in use, which a swap leaves alone. The listener has a
 * separate lock, so reports do not hold up readers.
 */
#include "browser/core/component_index.h"

#include "appcore/app_folders.h"
#include "appcore/app_profile.h"
#include "appcore/display_helpers.h"
#include "appcore/error_report.h"
#include "appcore/lang_manager.h"
#include "browser/core/swc_archive.h"
#include "browser/core/swc_catalog.h"
#include "model/image/image.h"
#include "util/file_io.h"
#include "util/path_name.h"
#include "util/utf.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr char kPackagesFile[] = "_Packages.data";
constexpr char kBackupFolder[] = "SYS_BK/";
constexpr char kProfileSection[] = "Components";
// Far beyond any catalog or icon of a real component.
constexpr uint64_t kMaxEntryBytes = 16ull << 20;
constexpr uint64_t kMaxIconBytes = 1ull << 20;
// The entries read from one archive in all.
constexpr uint64_t kMaxArchiveBytes = 32ull << 20;
// A palette icon is a few dozen pixels a side.
constexpr uint16_t kMaxIconSide = 256;
constexpr uint64_t kMaxIndexFileBytes = 256ull << 20;
// Installation folders nest a few levels; a link loop must not scan forever.
constexpr int kMaxFolderDepth = 32;

// An icon kept in the cache: a picture of its extension's format that
// decodes whole and is no larger than an icon.
bool IsIconPicture(const std::vector<uint8_t>& bytes, const std::string& extension)
{
    zelImage image;
    image.SetImageData(bytes, extension == ".jpg" ? ImageFormatJpeg : extension == ".png" ? ImageFormatPng : ImageFormatBmp);
    // The size is tested before decoding, so an oversized picture is turned down without unpacking
    // its pixels.
    if (image.format == ImageFormatNone || image.width == 0 || image.height == 0 || image.width > kMaxIconSide ||
        image.height > kMaxIconSide)
        return false;
    PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    return image.DecodePixels(palette, pixels, width, height) != 0;
}

std::string ComponentsFileName(int version) { return "_Components_Fla" + std::to_string(version) + ".data"; }

std::string Extension(const std::string& name)
{
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.rfind('.');
    // A dot in a folder name does not count: "lib.v2/readme" gives an empty string,
    // "lib.v2/icon.png" gives ".png".
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : name.substr(dot);
}

// The file's lines without their line breaks; none when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, kMaxIndexFileBytes)) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t byte : bytes) {
        if (byte == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Empty lines are kept: in a component file an empty line is an empty field, and
            // dropping it would shift the fields after it.
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line.push_back(char(byte));
        }
    }
    // A last line without a line break still counts, while a file that ends in one gets no extra
    // empty line.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void ReportFileError(const std::string& path, int error)
{
    kvx::ReportError(u"Cannot write \"" + NativeUtf8ToWide(path) + u"\".\n" + GetLastErrorText(error));
}

// Each line ended by CR LF, the last one too.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // Cleared so that an older error is not reported as the reason; EIO stands in when the write
    // fails without setting errno.
    errno = 0;
    if (WriteStringToFile(path, text, false)) return true;
    ReportFileError(path, errno != 0 ? errno : EIO);
    return false;
}

bool HasLineBreak(const ComponentEntry& entry)
{
    for (const std::string* field : {&entry.id, &entry.className, &entry.tooltip, &entry.swcPath, &entry.icon})
        if (field->find_first_of("\r\n") != std::string::npos) return true;
    return false;
}

std::unique_ptr<CComponentIndex>& Instance()
{
    static std::unique_ptr<CComponentIndex> index;
    return index;
}

} // namespace

// The first entry wins when a class occurs twice. The pointer leads into the entries vector, so it
// is good just until that vector changes or goes away.
const ComponentEntry* CComponentList::FindByClass(const std::string& className) const
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const ComponentEntry& entry) { return entry.className == className; });
    return found == entries.end() ? nullptr : &*found;
}

std::string CComponentList::GetTooltipByClass(const std::string& className) const
{
    const ComponentEntry* entry = FindByClass(className);
    return entry ? entry->tooltip : std::string();
}

std::string CComponentList::GetIdByClass(const std::string& className) const
{
    const ComponentEntry* entry = FindByClass(className);
    return entry ? entry->id : std::string();
}

std::string CComponentList::GetIconPathByClass(const std::string& className) const
{
    const ComponentEntry* entry = FindByClass(className);
    return entry ? iconFolder + entry->icon : std::string();
}

CComponentIndex& CComponentIndex::GetInstance()
{
    if (!Instance()) Instance() = std::make_unique<CComponentIndex>(kvx::LocalDataFolder() + "/Bramwick/Korvex/Components/");
    return *Instance();
}

// Destroying the index waits for a running scan to finish. References from GetInstance end here,
// and the next call to it builds a new index with nothing loaded.
void CComponentIndex::ReleaseInstance() { Instance().reset(); }

// The folder must end in a slash, since file names, icon names and the backup folder are appended
// to it directly.
CComponentIndex::CComponentIndex(std::string cacheFolder) : cacheFolder_(std::move(cacheFolder))
{
    tables_.iconFolder = cacheFolder_;
}

// The listener is detached first, which waits for a report in progress; the join follows because
// the scan thread works on this object. The scan is not cut short, so this can take as long as the
// scan still needs.
CComponentIndex::~CComponentIndex()
{
    SetListener(nullptr);
    if (scan_.joinable()) scan_.join();
}

bool CComponentIndex::FindFlashAuthoringTools()
{
    // Folders handed to SetToolFolders replace the profile's, even when that list is empty.
    // Otherwise the profile is read again at each call, so a changed setting counts at the next
    // scan.
    if (!toolsGiven_) {
        tools_.clear();
        for (int version = kFirstVersion; version <= kLastVersion; ++version) {
            const std::string folder = kvx::AppProfile().GetString(kProfileSection, "Flash" + std::to_string(version));
            if (!folder.empty()) tools_.emplace_back(version, folder);
        }
    }
    return !tools_.empty();
}

void CComponentIndex::SetToolFolders(std::vector<std::pair<int, std::string>> tools)
{
    tools_ = std::move(tools);
    toolsGiven_ = true;
}

void CComponentIndex::LoadCache()
{
    {
        const std::lock_guard lock(mutex_);
        // A finished scan sets the flag too, so its result is not overwritten by the files. The
        // lock is let go before the files are read, to keep readers from waiting on the disk.
        if (tables_.packagesLoaded) return;
    }
    Tables tables;
    tables.iconFolder = cacheFolder_;
    if (!ReadComponentsFile(tables, cacheFolder_)) {
        // The icon folder moves along with the lists, because the entries hold bare icon names
        // that belong to the folder their list came from.
        tables.iconFolder = cacheFolder_ + kBackupFolder;
        ReadComponentsFile(tables, tables.iconFolder);
    }
    // The packages file falls back to the backup on its own, whichever folder gave the lists. When
    // neither can be read the flag stays false and the next call tries again.
    tables.packagesLoaded = ReadPackagesFile(tables, cacheFolder_) || ReadPackagesFile(tables, cacheFolder_ + kBackupFolder);
    // The lists are ordered by version, so the last key is the newest one; -1 means there is no
    // list.
    tables.currentVersion = tables.lists.empty() ? -1 : tables.lists.rbegin()->first;
    const std::lock_guard lock(mutex_);
    tables_ = std::move(tables);
}

bool CComponentIndex::ReadComponentsFile(Tables& tables, const std::string& folder) const
{
    bool found = false;
    for (int version = kFirstVersion; version <= kLastVersion; ++version) {
        const std::string path = folder + ComponentsFileName(version);
        std::error_code error;
        if (!fs::exists(path, error)) continue;
        // Being there is enough: a file that exists but cannot be read still keeps the caller from
        // turning to the backup folder.
        found = true;
        CComponentList& list = ListOf(tables, version);
        const std::optional<std::vector<std::string>> lines = ReadLines(path);
        if (!lines) continue;  // a file that cannot be read leaves its list empty
        for (size_t i = 0; i < lines->size(); i += 5) {
            // A record cut off at the end of the file gets empty fields: with 12 lines the third
            // record starts at 10 and has just its first two.
            const auto field = [&](size_t k) { return i + k < lines->size() ? (*lines)[i + k] : std::string(); };
            // The file order is id, class, tooltip, archive, icon, but the struct takes the
            // tooltip last, hence the jump in the indexes. It must match the order in
            // WriteComponentsFile.
            list.entries.push_back({field(0), field(1), field(3), field(4), field(2)});
        }
    }
    return found;
}

bool CComponentIndex::ReadPackagesFile(Tables& tables, const std::string& folder) const
{
    const std::optional<std::vector<std::string>> lines = ReadLines(folder + kPackagesFile);
    if (!lines) return false;
    tables.packageClasses.insert(lines->begin(), lines->end());
    return true;
}

bool CComponentIndex::WritePackagesFile(const Tables& tables) const
{
    const std::string path = cacheFolder_ + kPackagesFile;
    // Deleted before the test for emptiness, so a scan that finds no classes leaves no list of an
    // earlier scan behind.
    DeleteFileAnsi(path);
    if (tables.packageClasses.empty()) return true;
    return WriteLines(path, std::vector<std::string>(tables.packageClasses.begin(), tables.packageClasses.end()));
}

bool CComponentIndex::WriteComponentsFile(Tables& tables) const
{
    bool written = false;
    for (int version = kFirstVersion; version <= kLastVersion; ++version) {
        const std::string path = cacheFolder_ + ComponentsFileName(version);
        // Versions that have no entries now lose their old file as well.
        DeleteFileAnsi(path);
        const auto list = tables.lists.find(version);
        if (list == tables.lists.end() || list->second.entries.empty()) continue;
        std::vector<std::string> lines;
        for (const ComponentEntry& entry : list->second.entries) {
            // A name holding a line break would shift every record after it.
            if (HasLineBreak(entry)) continue;
            lines.insert(lines.end(), {entry.id, entry.className, entry.tooltip, entry.swcPath, entry.icon});
        }
        // WriteLines stands first on purpose: with the operands swapped, the first success would
        // skip the writing of the remaining versions.
        written = WriteLines(path, lines) || written;
    }
    if (written) tables.iconFolder = cacheFolder_;
    return written;
}

void CComponentIndex::StartScan()
{
    if (scanning_) return;
    // A finished scan leaves its thread joinable, and assigning a new thread over a joinable one
    // ends the program.
    if (scan_.joinable()) scan_.join();
    if (!FindFlashAuthoringTools()) {
        // Without tools the listener still hears of an end, here on the caller's own thread.
        Notify([](ComponentScanListener& listener) { listener.OnScanEnded(); });
        return;
    }
    // Raised before the thread starts; raised afterwards, it could overwrite the reset of a very
    // quick scan and stay set. The thread gets its own copy of the tool list, so later changes to
    // tools_ do not reach it.
    scanning_ = true;
    scan_ = std::thread(&CComponentIndex::RunScan, this, tools_);
}

bool CComponentIndex::Scanning() const { return scanning_; }

void CComponentIndex::RunScan(std::vector<std::pair<int, std::string>> tools)
{
    Tables tables;
    tables.iconFolder = cacheFolder_;
    // The icons go there as the archives are read.
    EnsureFolderUtf8(cacheFolder_);
    // Shared by all versions, since their icons land in the same folder and two archives of the
    // same name would otherwise overwrite each other's.
    std::set<std::string> iconNames;
    for (const auto& [version, folder] : tools) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        // Makes the list even if no archive turns up, so that an installed version without
        // components can still become the current one.
        ListOf(tables, version);
        // Only the installation folder's sub-folders hold components.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            std::error_code kindError;
            if (entry.is_directory(kindError) && !entry.is_symlink(kindError))
                ScanSwcFiles(entry.path().string(), version, tables, iconNames, 1);
        }
    }
    tables.packagesLoaded = true;
    tables.currentVersion = tables.lists.empty() ? -1 : tables.lists.rbegin()->first;
    // The files are written before the swap below, which moves the tables away.
    WritePackagesFile(tables);
    WriteComponentsFile(tables);
    {
        const std::lock_guard lock(mutex_);
        tables_ = std::move(tables);
    }
    // Reset before the report, so a listener that asks Scanning() in OnScanEnded gets false and
    // finds the new tables in place. It must not call StartScan from that report, as this thread
    // would then join itself.
    scanning_ = false;
    Notify([](ComponentScanListener& listener) { listener.OnScanEnded(); });
}

void CComponentIndex::ScanSwcFiles(const std::string& folder, int version, Tables& tables,
                                   std::set<std::string>& iconNames, int depth)
{
    if (depth > kMaxFolderDepth) return;
    std::error_code error;
    // With the error argument a folder that cannot be opened gives an empty range, and the scan
    // goes on with its neighbours.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code kindError;
        const std::string path = entry.path().string();
        if (entry.is_directory(kindError)) {
            if (!entry.is_symlink(kindError)) ScanSwcFiles(path, version, tables, iconNames, depth + 1);
        } else if (Extension(entry.path().filename().string()) == ".swc") {
            ScanSwcFile(path, version, tables, iconNames);
        }
    }
}

// An archive that opens yields one entry, even without an icon or a catalog; those fields then
// stay empty and the path still tells where it is.
void CComponentIndex::ScanSwcFile(const std::string& path, int version, Tables& tables,
                                  std::set<std::string>& iconNames)
{
    kvx::SwcArchive archive;
    // Not a zip archive: not a component.
    if (!archive.Open(path, kMaxArchiveBytes)) return;
    ComponentEntry entry;
    entry.swcPath = path;
    const std::vector<std::string>& names = archive.EntryNames();
    const std::string swcStem = fs::path(path).stem().string();
    for (size_t i = 0; i < names.size() && entry.icon.empty(); ++i) {
        const std::string extension = Extension(names[i]);
        if (extension != ".png" && extension != ".bmp" && extension != ".jpg") continue;
        const std::optional<std::vector<uint8_t>> bytes = archive.ReadEntry(i, kMaxIconBytes);
        // The first picture is the icon: a damaged one ends the search, as
        // the next entry may well name the same data.
        if (!bytes || !IsIconPicture(*bytes, extension)) break;
        // Named after the archive as well, inside the cache folder whatever the entry's path says.
        const std::string entryStem = fs::path(names[i]).stem().string();
        std::string name = kvx::SafeFileName(swcStem + "_" + entryStem, extension.substr(1));
        // For "Button.swc" holding "img/ok.png" the stem is "Button_ok", and if that name is taken
        // "Button_ok_2", then "Button_ok_3". Just names from this scan count, so icons left by an
        // earlier one are overwritten.
        for (int n = 2; iconNames.count(name); ++n)
            name = kvx::SafeFileName(swcStem + "_" + entryStem + "_" + std::to_string(n), extension.substr(1));
        // A failed write moves on to the next picture, and the name stays free because it is
        // recorded after success.
        if (!WriteBufferToFile(cacheFolder_ + name, bytes->data(), bytes->size(), false)) continue;
        iconNames.insert(name);
        entry.icon = name;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (Extension(names[i]) != ".xml") continue;
        const std::optional<std::vector<uint8_t>> bytes = archive.ReadEntry(i, kMaxEntryBytes);
        if (!bytes) break;
        std::string text(bytes->begin(), bytes->end());
        // The cache files give one line to a field, so raw line breaks are taken out before the
        // catalog is parsed.
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        const kvx::SwcCatalog catalog = kvx::ParseSwcCatalog(text);
        entry.id = catalog.id;
        entry.className = catalog.className;
        entry.tooltip = catalog.tooltip;
        // Package classes go into one set for all versions, unlike the entries, which are kept by
        // version.
        tables.packageClasses.insert(catalog.collectedIds.begin(), catalog.collectedIds.end());
        // The first .xml entry is taken as the catalog and later ones are not read.
        break;
    }
    ListOf(tables, version).entries.push_back(entry);
    // Sent from the scan thread while the entry is still in the private tables, so lookups do not
    // find it until the scan ends.
    Notify([&](ComponentScanListener& listener) { listener.OnComponentScanned(path, version); });
}

void CComponentIndex::SetListener(ComponentScanListener* listener)
{
    const std::lock_guard lock(listenerMutex_);
    listener_ = listener;
}

void CComponentIndex::Notify(const std::function<void(ComponentScanListener&)>& report)
{
    // The lock is held during the report: once SetListener returns, the former listener is no
    // longer being called. A listener must therefore not call SetListener from inside a report.
    const std::lock_guard lock(listenerMutex_);
    if (listener_) report(*listener_);
}

// Creates the list when the version has none. Callers that pass tables_ must hold mutex_, even for
// a plain lookup.
CComponentList& CComponentIndex::ListOf(Tables& tables, int version) { return tables.lists[version]; }

// Answers for the classes LookupComponent has found so far, not for the index; KnowsComponents
// tells whether that holds anything.
bool CComponentIndex::HasEntries() const
{
    const std::lock_guard lock(mutex_);
    return !usedClasses_.empty();
}

bool CComponentIndex::KnowsComponents() const
{
    const std::lock_guard lock(mutex_);
    return std::any_of(tables_.lists.begin(), tables_.lists.end(),
                       [](const auto& list) { return !list.second.entries.empty(); });
}

bool CComponentIndex::HasPackageClass(const std::string& className) const
{
    const std::lock_guard lock(mutex_);
    return tables_.packageClasses.count(className) != 0;
}

// Searches the current version's list alone, and a hit is remembered in usedClasses_, so asking
// has a lasting effect until ClearUsedClasses.
bool CComponentIndex::LookupComponent(const std::string& className)
{
    const std::lock_guard lock(mutex_);
    const CComponentList& list = ListOf(tables_, tables_.currentVersion);
    const bool found = std::any_of(list.entries.begin(), list.entries.end(),
                                   [&](const ComponentEntry& entry) { return entry.className == className; });
    if (found) usedClasses_.insert(className);
    return found;
}

void CComponentIndex::ClearUsedClasses()
{
    const std::lock_guard lock(mutex_);
    usedClasses_.clear();
    // The flag describes the set just emptied, so the two are reset together.
    usedListed_ = false;
}

std::set<std::string> CComponentIndex::UsedClasses() const
{
    const std::lock_guard lock(mutex_);
    return usedClasses_;
}

bool CComponentIndex::UsedClassesListed() const
{
    const std::lock_guard lock(mutex_);
    return usedListed_;
}

void CComponentIndex::SetUsedClassesListed(bool listed)
{
    const std::lock_guard lock(mutex_);
    usedListed_ = listed;
}

// The choice lasts until a scan or LoadCache swaps in new tables, which select the newest version
// again.
void CComponentIndex::SelectVersion(int version)
{
    const std::lock_guard lock(mutex_);
    ListOf(tables_, version);
    tables_.currentVersion = version;
}

int CComponentIndex::CurrentVersion() const
{
    const std::lock_guard lock(mutex_);
    return tables_.currentVersion;
}

CComponentList CComponentIndex::CurrentList() const
{
    const std::lock_guard lock(mutex_);
    const auto found = tables_.lists.find(tables_.currentVersion);
    CComponentList list = found == tables_.lists.end() ? CComponentList() : found->second;
    // The stored lists do not carry the folder; it is filled in on the copy so that
    // GetIconPathByClass gives full paths. The copy stays usable while a scan replaces the tables.
    list.iconFolder = tables_.iconFolder;
    return list;
}

std::string CComponentIndex::IconFolder() const
{
    const std::lock_guard lock(mutex_);
    return tables_.iconFolder;
}

std::u16string ComponentSetupHint()
{
    constexpr unsigned kSetupHint = 62209;  // "No component is indexed yet. Set the folders ... [Components] of %s ..."
    return FormatLangString(kSetupHint, {ProfilePath()});
}

} // namespace kvx
