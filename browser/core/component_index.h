// The index of the Flash authoring components (".swc" files) installed with
// the authoring tools, per tool version, and the class names they define.
// The tool folders come from the profile ("Components", "Flash7" to
// "Flash19": the tool's installation folder). A scan on a thread of its own
// builds new tables aside and puts them in place at its end; the cache files
// ("_Packages.data", "_Components_Fla<v>.data" under the local data folder)
// let later runs load the index instead.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kvx {

struct ComponentEntry {
    std::string id;
    // "__Packages." and the class the catalog names.
    std::string className;
    std::string swcPath;
    // The icon's file name in the icon folder; empty when the archive has none.
    std::string icon;
    std::string tooltip;
};

class CComponentList {
public:
    // Of the first entry with that class; empty when none has it.
    std::string GetTooltipByClass(const std::string& className) const;
    std::string GetIdByClass(const std::string& className) const;
    std::string GetIconPathByClass(const std::string& className) const;
    int GetCount() const { return int(entries.size()); }

    std::vector<ComponentEntry> entries;
    // Where the entries' icons lie, with a trailing "/".
    std::string iconFolder;

private:
    const ComponentEntry* FindByClass(const std::string& className) const;
};

// What a scan tells the window that started it, from the scan's thread.
class ComponentScanListener {
public:
    // A ".swc" was added to the version's list.
    virtual void OnComponentScanned(const std::string& swcPath, int version) = 0;
    virtual void OnScanEnded() = 0;

protected:
    ~ComponentScanListener() = default;
};

class CComponentIndex {
public:
    static constexpr int kFirstVersion = 7;
    static constexpr int kLastVersion = 19;

    static CComponentIndex& GetInstance();
    // Waits for a running scan; nothing is written.
    static void ReleaseInstance();

    // The cache folder (with a trailing "/"); the tool folders come from the
    // profile unless set.
    explicit CComponentIndex(std::string cacheFolder);
    ~CComponentIndex();
    CComponentIndex(const CComponentIndex&) = delete;
    CComponentIndex& operator=(const CComponentIndex&) = delete;

    // (version, installation folder) of each configured tool; false when none.
    bool FindFlashAuthoringTools();
    void SetToolFolders(std::vector<std::pair<int, std::string>> tools);
    const std::vector<std::pair<int, std::string>>& ToolFolders() const { return tools_; }

    // Reads the cache files (the backup copy in "SYS_BK/" when they are
    // missing) unless the package classes are loaded already.
    void LoadCache();
    // Starts a scan of the configured tools; with none the listener hears
    // the end at once. A scan already running is left to end first.
    void StartScan();
    bool Scanning() const;
    // Where the scan's reports go; null for none. Unsetting waits for a
    // report in progress, so none reaches a listener that is gone.
    void SetListener(ComponentScanListener* listener);

    // The current movie uses a component (LookupComponent found one).
    bool HasEntries() const;
    // Some tool version's list has a component (loaded or scanned).
    bool KnowsComponents() const;
    bool HasPackageClass(const std::string& className) const;
    // True when the current version's list has the class; it is then
    // noted among the used classes.
    bool LookupComponent(const std::string& className);
    // Another movie: the used classes and their listed flag go.
    void ClearUsedClasses();
    std::set<std::string> UsedClasses() const;
    bool UsedClassesListed() const;
    void SetUsedClassesListed(bool listed);

    // The version's list becomes current (an empty one for a version
    // without); -1 when none was selected.
    void SelectVersion(int version);
    int CurrentVersion() const;
    // A copy of the current list, to read outside the lock.
    CComponentList CurrentList() const;
    std::string IconFolder() const;

private:
    struct Tables {
        std::map<int, CComponentList> lists;
        std::set<std::string> packageClasses;
        bool packagesLoaded = false;
        int currentVersion = -1;
        std::string iconFolder;
    };

    void RunScan(std::vector<std::pair<int, std::string>> tools);
    void ScanSwcFiles(const std::string& folder, int version, Tables& tables, std::set<std::string>& iconNames,
                      int depth);
    void ScanSwcFile(const std::string& path, int version, Tables& tables, std::set<std::string>& iconNames);
    bool WritePackagesFile(const Tables& tables) const;
    bool WriteComponentsFile(Tables& tables) const;
    bool ReadComponentsFile(Tables& tables, const std::string& folder) const;
    bool ReadPackagesFile(Tables& tables, const std::string& folder) const;
    void Notify(const std::function<void(ComponentScanListener&)>& report);
    static CComponentList& ListOf(Tables& tables, int version);

    const std::string cacheFolder_;
    std::vector<std::pair<int, std::string>> tools_;
    // Set by SetToolFolders: the profile is not read.
    bool toolsGiven_ = false;
    std::atomic<bool> scanning_{false};
    mutable std::mutex mutex_;
    Tables tables_;
    std::set<std::string> usedClasses_;
    bool usedListed_ = false;
    std::mutex listenerMutex_;
    ComponentScanListener* listener_ = nullptr;
    std::thread scan_;
};

// What an empty component list tells: where the tool folders are set (the
// profile's [Components] section) and that Update scans them.
std::u16string ComponentSetupHint();

} // namespace kvx
