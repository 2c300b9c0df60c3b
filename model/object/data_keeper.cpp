/*
 * Gives each thread its current keeper: the innermost run's slot, or the thread's own slot outside
 * any run. Runs form a stack linked through previous_, and a keeper is made only when Instance()
 * finds its slot empty.
 */
#include "model/object/data_keeper.h"

#include "model/library/library.h"
#include "model/object/zel_obj.h"

#include <cassert>

namespace kvx {

namespace {

thread_local ModelRun* tCurrentRun = nullptr;
// The keeper of a thread outside any run.
thread_local std::unique_ptr<zelDataKeeper> tThreadKeeper;

} // namespace

zelDataKeeper::zelDataKeeper() : library_(std::make_unique<zelLibrary>()) {}

zelDataKeeper::~zelDataKeeper() = default;

zelDataKeeper& zelDataKeeper::Instance()
{
    std::unique_ptr<zelDataKeeper>& slot = tCurrentRun ? tCurrentRun->keeper_ : tThreadKeeper;
    if (!slot) slot = std::make_unique<zelDataKeeper>();
    return *slot;
}

void zelDataKeeper::ReleaseInstance()
{
    std::unique_ptr<zelDataKeeper>& slot = tCurrentRun ? tCurrentRun->keeper_ : tThreadKeeper;
    slot.reset();
}

void zelDataKeeper::StampObject(zelObj& object)
{
    object.creatorStamp[0] = 0;
    object.creatorStamp[1] = 0;
    object.flagWord = 0;
}

int zelDataKeeper::CompareVersion(int major, int minor) const
{
    // The stored word has the major version in its low byte, so the bytes are swapped to make
    // major outweigh minor. 0x3E01 becomes 65598, which is below the 65606 of version 1.70, giving
    // -1.
    const int64_t mine = int64_t(version_ & 0xFF) << 16 | (version_ >> 8);
    const int64_t theirs = int64_t(major) << 16 | int64_t(minor);
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

void zelDataKeeper::SetVersion(int major, int minor)
{
    version_ = uint16_t((minor & 0xFF) << 8 | (major & 0xFF));
}

void zelDataKeeper::SetLibrary(std::unique_ptr<zelLibrary> library)
{
    library_ = library ? std::move(library) : std::make_unique<zelLibrary>();
}

ModelRun::ModelRun() : previous_(tCurrentRun)
{
    tCurrentRun = this;
}

ModelRun::ModelRun(std::unique_ptr<zelDataKeeper>& kept) : ModelRun()
{
    keeper_ = std::move(kept);
    kept_ = &kept;
}

ModelRun::~ModelRun()
{
    assert(tCurrentRun == this);
    // A borrowed keeper goes back to its owner alive, with its library, for the next run.
    if (kept_) {
        *kept_ = std::move(keeper_);
        tCurrentRun = previous_;
        return;
    }
    // While the library goes, Instance() still answers this run's keeper slot.
    keeper_.reset();
    tCurrentRun = previous_;
}

} // namespace kvx
