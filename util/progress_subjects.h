// Named progress subjects: long operations look up a subject by name and
// notify it; whoever registered it passes the values to its observers.
//
// The registry lives until the process ends and may be used from several
// threads. Subjects are shared: a walk that found one keeps it alive until
// it is done, even when the subject is unregistered meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Notified by every movie walk with 0 to 40.
namespace kvx {

inline constexpr const char* kImportSwfSubject = "ImportSWF";
// Looked up by the movie writer.
inline constexpr const char* kCreateMovieSubject = "CreateMovie";

class CObserver {
public:
    virtual ~CObserver() = default;
    // Runs on the notifying thread.
    virtual void Update(int value) = 0;
};

class CSubject {
public:
    virtual ~CSubject() = default;
    // Observers are not owned; attaching one twice delivers twice. An
    // observer must not attach or detach from inside Update.
    void Attach(CObserver* observer);
    // Removes every occurrence; once it returns, the observer is not called.
    void Detach(CObserver* observer);
    // While suspended, notifications are only counted.
    void Notify(int value);
    void SetSuspended(bool suspended) { suspended_.store(suspended); }
    bool IsSuspended() const { return suspended_.load(); }
    uint32_t GetSuppressedCount() const { return suppressed_.load(); }

private:
    std::mutex mutex_;
    std::vector<CObserver*> observers_;
    std::atomic<uint32_t> suppressed_{0};
    std::atomic<bool> suspended_{false};
};

class CSubjectManager {
public:
    // The process-wide registry.
    static CSubjectManager& GetInstance();

    // Replaces any subject registered under the name.
    void Register(const std::string& name, std::shared_ptr<CSubject> subject);
    void Unregister(const std::string& name);
    std::shared_ptr<CSubject> Find(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<CSubject>> subjects_;
};

} // namespace kvx
