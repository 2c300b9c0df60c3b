// The data keeper: the current component library and the stream version by
// which every model reader picks its layout.
//
// There is one keeper per model run, not per process, so a thumbnail, a
// preview replacement and a batch export on different threads never share
// or free each other's model. zelDataKeeper::Instance() returns the keeper
// of the run in progress on the calling thread (see ModelRun); a thread
// outside any run has a keeper of its own.
#pragma once

#include <cstdint>
#include <memory>

namespace kvx {

class zelLibrary;
class zelObj;

// The two settings of the tween analysis, which the movie writers set from
// their export options before they build the model.
struct zelAnalysisSettings {
    // The tolerance level: higher values allow larger irregularities inside one tween.
    int32_t MotionAnalysePrecision = 2;
    // Fitted motion paths become motion guides of their layers.
    bool GenerateGuideLine = true;
};

class zelDataKeeper {
public:
    // Version 1.62: major version in the low byte, minor in the high byte.
    static constexpr uint16_t kVersionWord = 0x3E01;

    // An empty library, the current version.
    zelDataKeeper();
    ~zelDataKeeper();
    zelDataKeeper(const zelDataKeeper&) = delete;
    zelDataKeeper& operator=(const zelDataKeeper&) = delete;

    // The keeper of this thread's current run, made on first use.
    static zelDataKeeper& Instance();
    // Deletes that keeper with its library; the next Instance() makes a
    // fresh one. The exporters call it before and after a movie import.
    static void ReleaseInstance();
    // Clears the object's creator stamps and flag word; every model
    // constructor calls it.
    static void StampObject(zelObj& object);

    // -1 when the keeper's version is older than major.minor, 0 when equal,
    // 1 when newer.
    int CompareVersion(int major, int minor) const;
    bool AtCurrentVersion() const { return version_ == kVersionWord; }
    uint16_t VersionWord() const { return version_; }
    // For reading data an older writer wrote: its readers pick that
    // writer's layouts. The model itself always writes the current one.
    void SetVersion(int major, int minor);

    // Never null.
    zelLibrary& Library() { return *library_; }
    // Deletes the current library and keeps `library` (a new empty one
    // when null); the exporters install one with their callbacks.
    void SetLibrary(std::unique_ptr<zelLibrary> library);

    zelAnalysisSettings analysis;

private:
    std::unique_ptr<zelLibrary> library_;
    uint16_t version_ = kVersionWord;
};

// One model run (an import, an export, a preview): while it lives,
// zelDataKeeper::Instance() on the thread that made it is the run's own
// keeper. Runs nest; each must end on its thread, in reverse order.
class ModelRun {
public:
    ModelRun();
    // A run over a keeper that its caller keeps from one run to the next
    // (a player's own model): the keeper (a new one when null) moves in for
    // the run and back out when it ends.
    explicit ModelRun(std::unique_ptr<zelDataKeeper>& kept);
    ~ModelRun();
    ModelRun(const ModelRun&) = delete;
    ModelRun& operator=(const ModelRun&) = delete;

    zelDataKeeper& Keeper() { return zelDataKeeper::Instance(); }

private:
    friend class zelDataKeeper;
    std::unique_ptr<zelDataKeeper> keeper_;
    std::unique_ptr<zelDataKeeper>* kept_ = nullptr;
    ModelRun* previous_;
};

} // namespace kvx
