/*
 * Passes progress values to observers through subjects kept by name in a registry. Notify hands a
 * value to the observers in the order they were attached, on the calling thread. The registry and
 * each subject have locks of their own, so an observer at work does not hold up lookups.
 */
#include "util/progress_subjects.h"

#include <algorithm>

namespace kvx {

void CSubject::Attach(CObserver* observer)
{
    std::lock_guard lock(mutex_);
    observers_.push_back(observer);
}

void CSubject::Detach(CObserver* observer)
{
    std::lock_guard lock(mutex_);
    std::erase(observers_, observer);
}

void CSubject::Notify(int value)
{
    if (suspended_.load()) {
        ++suppressed_;
        return;
    }
    // Held while observers run, so a detached observer is never called late.
    std::lock_guard lock(mutex_);
    for (CObserver* observer : observers_) observer->Update(value);
}

CSubjectManager& CSubjectManager::GetInstance()
{
    static CSubjectManager registry;
    return registry;
}

// A subject that is let go is destroyed outside the lock.
void CSubjectManager::Register(const std::string& name, std::shared_ptr<CSubject> subject)
{
    std::lock_guard lock(mutex_);
    // The swap leaves the replaced subject in the parameter, which outlives the lock guard.
    subjects_[name].swap(subject);
}

void CSubjectManager::Unregister(const std::string& name)
{
    // Declared before the lock guard and therefore destroyed after it.
    std::shared_ptr<CSubject> released;
    std::lock_guard lock(mutex_);
    const auto it = subjects_.find(name);
    if (it == subjects_.end()) return;
    released.swap(it->second);
    subjects_.erase(it);
}

std::shared_ptr<CSubject> CSubjectManager::Find(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    const auto it = subjects_.find(name);
    return it == subjects_.end() ? nullptr : it->second;
}

} // namespace kvx
