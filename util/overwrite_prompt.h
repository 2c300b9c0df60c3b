// The shared "File Already Exists" prompt that every file writer asks before
// it replaces a file. The answer is shared by all writers of one run; outside
// a run every writer overwrites without asking. The application installs the
// dialog; tests, korvex-cli and korvex -fla install a headless policy.
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

enum class OverwriteChoice : uint8_t {
    Overwrite = 1,
    Cancel = 2,  // nothing more is written in the run
    Skip = 3,
};

struct OverwriteAnswer {
    OverwriteChoice answer = OverwriteChoice::Overwrite;
    // The answer holds for every further existing file of the run.
    bool applyToAll = true;
};

class OverwritePrompt {
public:
    virtual ~OverwritePrompt() = default;
    // Asked about an existing file, at most once per file; may be called on a
    // worker thread, which waits for the answer.
    virtual OverwriteAnswer Ask(const std::string& path) = 0;
};

// A headless policy: the same answer every time it is asked.
class FixedOverwritePolicy : public OverwritePrompt {
public:
    explicit FixedOverwritePolicy(OverwriteChoice choice, bool applyToAll = false)
        : answer_{choice, applyToAll} {}
    OverwriteAnswer Ask(const std::string&) override
    {
        ++timesAsked_;
        return answer_;
    }
    int TimesAsked() const { return timesAsked_; }

private:
    OverwriteAnswer answer_;
    int timesAsked_ = 0;
};

// The prompt asked during a run; null asks nobody and overwrites.
void SetOverwritePrompt(OverwritePrompt* prompt);

// A run starts with no answer given and ends by letting every writer
// overwrite again.
void BeginOverwriteRun();
void EndOverwriteRun();
// Loops of a run stop once the answer is Cancel.
bool IsOverwriteRunCancelled();

// Whether the file at the UTF-8 path may be written: false at once after a
// Cancel; true when nothing exists there; else the answer applied to all, or
// the prompt's, which the run keeps. True only for Overwrite.
bool ConfirmOverwriteFile(const std::string& path);
// How many times ConfirmOverwriteFile said no on this thread: a writer's
// caller compares it before and after the writer to tell a file the user
// kept from one that could not be written.
uint64_t OverwriteRefusalCount();

// One run for the life of a scope, asking `prompt`.
class ScopedOverwriteRun {
public:
    explicit ScopedOverwriteRun(OverwritePrompt* prompt);
    ~ScopedOverwriteRun();
    ScopedOverwriteRun(const ScopedOverwriteRun&) = delete;
    ScopedOverwriteRun& operator=(const ScopedOverwriteRun&) = delete;
};

} // namespace kvx
